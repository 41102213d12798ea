using Tessel.Managed;

namespace Vorna
{
	// Switching between the project's scenes.
	public static class SceneManager
	{
		// Whether the file exists, by its path inside the project's asset folder.
		public static bool IsSceneValid(string path)
		{
			NativeString text = NativeString.New(path);
			bool valid = InternalCalls.SceneManager_IsSceneValid(text);
			text.Free();
			return valid;
		}

		public static bool IsSceneIDValid(ulong sceneID) { return InternalCalls.SceneManager_IsSceneIDValid(sceneID); }

		// Asks the editor to switch to the scene once the current step is done.
		public static void LoadScene(Scene scene) { InternalCalls.SceneManager_LoadScene(scene.Handle); }
		public static void LoadScene(ulong sceneID) { InternalCalls.SceneManager_LoadSceneByID(sceneID); }

		// The running scene's own ID (not its asset handle) and name.
		public static ulong CurrentSceneID { get { return InternalCalls.SceneManager_GetCurrentSceneID(); } }
		public static string CurrentSceneName { get { return InternalCalls.SceneManager_GetCurrentSceneName().Take(); } }
	}
}
