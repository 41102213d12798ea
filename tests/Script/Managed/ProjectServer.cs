namespace Game
{
	public class ServerScript : Vorna.Entity
	{
		public int Score = 1;
	}
}

namespace Game
{
	// Two names with one 32-bit id: the first keeps it.
	public class Clash265678 : Vorna.Entity
	{
		public int First = 1;
	}

	public class Clash1044500 : Vorna.Entity
	{
		public int Second = 2;
	}
}
