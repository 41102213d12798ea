// The project of Before.cs after an edit: the kept class changed and a class was added.
namespace Rebuilt
{
	public class Kept
	{
		public static int Version() { return 2; }
	}

	public class Added
	{
	}
}
