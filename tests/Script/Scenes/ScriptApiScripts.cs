using Vorna;

namespace Tests.Inspection
{
	// Shares its short name with the engine's Vorna.Entity, so a bare "Entity" matches two types.
	public class Entity
	{
	}

	// One member of each form the agent's API report prints differently.
	public class Rover
	{
		public const int Wheels = 6;
		public static readonly string Model = "R1";
		public int Odometer;
		private int m_Hidden;

		public Rover() { }
		private Rover(int hidden) { m_Hidden = hidden; }

		public float Speed { get; private set; }
		public int Heading { protected get; set; }
		public static Rover Current { get; }

		public event System.Action Stopped;

		public void Drive(float[] path, string mode) { Stopped?.Invoke(); }
		private void Secret() { }

		public class Wheel
		{
		}
	}
}
