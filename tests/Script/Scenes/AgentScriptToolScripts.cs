using Vorna;

namespace AgentTools
{
	// Copies its fields each update, so a test sees what the running object holds.
	public class Follower : Entity
	{
		public float Speed = 1;
		public string Label = "start";
		public float SeenSpeed;
		public string SeenLabel;

		void OnUpdate(float step)
		{
			SeenSpeed = Speed;
			SeenLabel = Label;
		}
	}
}

namespace Other
{
	// Shares the short name and is defined later in the assembly.
	public class Follower : Entity
	{
	}
}
