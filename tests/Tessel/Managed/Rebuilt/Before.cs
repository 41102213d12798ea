// A project's scripts as first built; After.cs is the same project after an edit that added a class.
// Both compile to an assembly named "Project", as a rebuild in place does.
namespace Rebuilt
{
	public class Kept
	{
		public static int Version() { return 1; }
	}
}
