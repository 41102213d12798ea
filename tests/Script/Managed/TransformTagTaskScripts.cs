using System;
using Vorna;

namespace CallTests
{
	// Transform, tag and task calls made the way a game script makes them, through the core
	// assembly's wrappers. The native test reads the components afterwards.
	public static class TransformScripts
	{
		static float Pick(Vector3 v, int i) { return i == 0 ? v.X : i == 1 ? v.Y : v.Z; }
		static float Pick(Quaternion q, int i) { return i == 0 ? q.X : i == 1 ? q.Y : i == 2 ? q.Z : q.W; }

		// Turns the entity by a quarter turn about Y through its Euler angles; one component of the
		// quaternion it then reads back.
		public static float QuarterTurnQuat(ulong id, int component)
		{
			Entity entity = new Entity(id);
			entity.Transform.Rotation = new Vector3(0.0f, (float)(Math.PI / 2), 0.0f);
			return Pick(entity.Transform.RotationQuat, component);
		}

		public static float SetQuatAndRead(ulong id, float x, float y, float z, float w, int component)
		{
			TransformComponent transform = new Entity(id).Transform;
			transform.RotationQuat = new Quaternion(x, y, z, w);
			return Pick(transform.RotationQuat, component);
		}

		public static void PlaceInWorld(ulong id, float x, float y, float z)
		{
			new Entity(id).Transform.WorldTranslation = new Vector3(x, y, z);
		}

		// (1, 0, 0) after (0, 2, 0): one component of the product's translation.
		public static float MultiplyTranslations(int component)
		{
			Transform a = Transform.Identity;
			a.Translation = new Vector3(1.0f, 0.0f, 0.0f);
			Transform b = Transform.Identity;
			b.Translation = new Vector3(0.0f, 2.0f, 0.0f);
			return Pick((a * b).Translation, component);
		}

		// The inverse of translation (1, 2, 3) with scale 2: components 0-2 its translation, 3-5 its scale.
		public static float InverseOfScaled(int component)
		{
			Transform t = new Transform(new Vector3(1.0f, 2.0f, 3.0f), new Vector3(), new Vector3(2.0f, 2.0f, 2.0f));
			Transform inverse = t.Inverse();
			return component < 3 ? Pick(inverse.Translation, component) : Pick(inverse.Scale, component - 3);
		}

		public static void MoveAndScale(ulong id)
		{
			TransformComponent transform = new Entity(id).Transform;
			transform.Translation = new Vector3(4.0f, 5.0f, 6.0f);
			transform.Scale = new Vector3(2.0f, 2.0f, 2.0f);
		}
	}

	public static class TagTaskScripts
	{
		public const string Name = "Grüße, ロボット 🤖";

		// Renames the entity and answers 1 when the name reads back unchanged.
		public static int Rename(ulong id)
		{
			Entity entity = new Entity(id);
			entity.Tag = Name;
			return entity.Tag == Name ? 1 : 0;
		}

		// Two tasks with subroutines and two slips of the index that must change nothing.
		public static void BuildTasks(ulong id)
		{
			TaskComponent tasks = new Entity(id).GetComponent<TaskComponent>();
			tasks.ClearTasks();
			tasks.AddTask("Fetch");
			tasks.AddTask("Deliver");
			tasks.AddSubroutine(0, "DemoArena.Source.Subroutines.MoveToSubroutine");
			tasks.AddSubroutine(1, "DemoArena.Source.Subroutines.WaitSubroutine");
			tasks.AddSubroutine(2, "Out.Of.Range");
			tasks.AddSubroutine(-1, "Out.Of.Range");
			tasks.IsActive = true;
			tasks.PendingTaskCount = 2;
		}
	}
}
