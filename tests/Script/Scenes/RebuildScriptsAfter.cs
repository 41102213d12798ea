using Vorna;
using Vorna.Tests;

namespace Tests
{
	// Kept unchanged, Dropped removed, Retyped now text, Added new.
	public class Rebuilt : Entity
	{
		public int Kept = 1;
		public string Retyped = "retyped default";
		public Vector3 Added = new Vector3(1, 2, 3);

		void OnCreate()
		{
			Check.Equal(41, Kept, "Kept");
			Check.Equal("retyped default", Retyped, "Retyped");
			Check.That(Added.X == 1 && Added.Y == 2 && Added.Z == 3, "Added");
			Check.Report("rebuilt class created");
		}
	}
}
