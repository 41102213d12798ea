using Vorna;

namespace Game
{
	// A script with one field of each kind the agent tools treat differently.
	public class Mover : Entity
	{
		public float Speed = 5;
		public Entity Target;
		public Prefab Spawn;
		public string Label;
		public byte Flags;
		public uint Count;
	}
}

namespace Tools
{
	// Shares its short name with Game.Mover and comes later in the assembly.
	public class Mover : Entity
	{
		public int Steps;
	}
}
