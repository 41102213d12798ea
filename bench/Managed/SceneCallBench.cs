using Vorna;

namespace Bench
{
	// Loops of the scene and entity calls every script makes, each call as managed code makes it.
	public static class SceneCalls
	{
		public static int IsEntityValidLoop(ulong entityID, int times)
		{
			int valid = 0;
			for (int i = 0; i < times; ++i)
				if (InternalCalls.Scene_IsEntityValid(entityID))
					++valid;
			return valid;
		}

		public static int GetParentLoop(ulong entityID, ulong parentID, int times)
		{
			int found = 0;
			for (int i = 0; i < times; ++i)
				if (InternalCalls.Entity_GetParent(entityID) == parentID)
					++found;
			return found;
		}
	}
}
