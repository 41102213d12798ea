using System;
using Tessel.Managed;
using Vorna;

namespace ScriptGlueTests
{
	// Scene calls the native tests run through the runtime outside a scripted scene: no scene, the
	// scene manager, identifiers. Scripts on a playing scene are in tests/Script/Scenes.
	public static class SceneCallScripts
	{
		// Asks for the scene asset both ways; a bit per expected answer (all: 15).
		public static int SwitchScene(ulong sceneAsset, ulong currentSceneID)
		{
			int bits = 0;
			if (SceneManager.IsSceneIDValid(sceneAsset)) bits |= 1;
			if (SceneManager.IsSceneValid("Scenes/Next.vnscene") && !SceneManager.IsSceneValid("Scenes/Missing.vnscene")) bits |= 2;
			if (SceneManager.CurrentSceneID == currentSceneID && SceneManager.CurrentSceneName == "Level1") bits |= 4;
			if (SceneManager.CurrentSceneID != sceneAsset) bits |= 8;
			SceneManager.LoadScene(new Scene(sceneAsset));
			SceneManager.LoadScene(sceneAsset);
			return bits;
		}

		// The identifier hash of "" (which: 0) or "abc" (which: 1).
		public static uint IdentifierOf(int which)
		{
			NativeString text = NativeString.New(which == 0 ? "" : "abc");
			uint hash = InternalCalls.Identifier_Get(text);
			text.Free();
			return hash;
		}

		// Calls made while no scene runs; a bit per default answer (all: 7).
		public static int WithoutScene(ulong id)
		{
			int bits = 0;
			if (Scene.CreateEntity("Nowhere") == null) bits |= 1;
			if (new Entity(id).Parent == null) bits |= 2;
			if (!Scene.IsEntityValid(id) && Scene.GetEntities().Length == 0) bits |= 4;
			return bits;
		}
	}
}
