using Vorna;

namespace Tests
{
	// The class as first built; RebuildScriptsAfter.cs is the same class after an edit.
	public class Rebuilt : Entity
	{
		public int Kept = 1;
		public float Dropped = 2;
		public int Retyped = 3;
	}
}
