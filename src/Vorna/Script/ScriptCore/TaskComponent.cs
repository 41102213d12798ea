using Tessel.Managed;

namespace Vorna
{
	// The entity's task list: named tasks, each with subroutines named by their managed class. The
	// engine keeps it as data; scripts give it meaning.
	public partial class TaskComponent
	{
		public bool IsActive
		{
			get { return InternalCalls.TaskComponent_GetIsActive(Entity.ID); }
			set { InternalCalls.TaskComponent_SetIsActive(Entity.ID, value); }
		}

		public int PendingTaskCount
		{
			get { return InternalCalls.TaskComponent_GetPendingTaskCount(Entity.ID); }
			set { InternalCalls.TaskComponent_SetPendingTaskCount(Entity.ID, value); }
		}

		public void ClearTasks() { InternalCalls.TaskComponent_ClearTasks(Entity.ID); }

		// Appends a task; the n-th task added after ClearTasks has index n - 1.
		public void AddTask(string name)
		{
			NativeString text = NativeString.New(name ?? "");
			InternalCalls.TaskComponent_AddTask(Entity.ID, text);
			text.Free();
		}

		// Appends a subroutine to the task at `taskIndex`; an index outside the list changes nothing.
		public void AddSubroutine(int taskIndex, string typeName)
		{
			NativeString text = NativeString.New(typeName ?? "");
			InternalCalls.TaskComponent_AddSubroutine(Entity.ID, taskIndex, text);
			text.Free();
		}
	}
}
