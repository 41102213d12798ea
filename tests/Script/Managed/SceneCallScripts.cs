using System;
using Tessel.Managed;
using Vorna;

namespace ScriptGlueTests
{
	// A script another script reaches through its entity.
	public class Counter : Entity
	{
		public int Count;
		public Counter() { }
		public Counter(ulong id) : base(id) { }
		public void Increment() { Count++; }
	}

	// Scripts the scene-call tests run on a playing scene; the native side checks the scene after.
	public static class SceneCallScripts
	{
		// Builds the hierarchy the native test looks at. Tags: "A" with child "B" (queued for
		// destruction), "C" (re-parented to A and back to a root) with a prefab instance below it
		// whose children are destroyed at once, prefab instances as the prefab has them, at
		// (1, 2, 3), and at the origin turned 90° about Y and scaled by 2, and "Last", created last.
		// Returns a bit per answer that was as expected (all: 1023).
		public static int BuildScene(ulong prefabHandle, ulong counterEntity)
		{
			int bits = 0;
			Prefab prefab = new Prefab(prefabHandle);
			Entity a = Scene.CreateEntity("A");
			Entity b = Scene.CreateEntity("B");
			Entity c = Scene.CreateEntity("C");
			b.Parent = a;
			c.Parent = a;
			c.Parent = null;
			Entity[] children = a.Children;
			if (children.Length == 1 && children[0].ID == b.ID) bits |= 1;
			if (b.Parent.ID == a.ID && c.Parent == null) bits |= 2;

			Entity plain = Scene.InstantiatePrefab(prefab);
			Entity moved = Scene.InstantiatePrefab(prefab, new Vector3(1, 2, 3));
			Entity scaled = Scene.InstantiatePrefab(prefab, new Vector3(0, 0, 0), new Vector3(0, 1.5707964f, 0), new Vector3(2, 2, 2));
			Entity child = Scene.InstantiateChildPrefab(prefab, c);
			if (plain != null && moved != null && scaled != null && child != null) bits |= 4;
			if (child.Parent.ID == c.ID && child.Children.Length == 1) bits |= 8;

			Scene.DestroyEntity(b);
			if (Scene.IsEntityValid(b.ID)) bits |= 16; // queued, still there
			ulong grandChild = child.Children[0].ID;
			Scene.DestroyAllChildren(c);
			if (!Scene.IsEntityValid(child.ID) && !Scene.IsEntityValid(grandChild) && Scene.IsEntityValid(c.ID)) bits |= 32;

			Entity last = Scene.CreateEntity("Last");
			Entity[] all = Scene.GetEntities();
			if (all.Length > 0 && all[0].ID == last.ID && Scene.FindEntityByTag("Last").ID == last.ID) bits |= 64;

			Scene.TimeScale = 0.5f;
			Scene.SimulationMode = 2;
			if (Scene.SimulationMode == 2) bits |= 128;

			Counter counter = new Entity(counterEntity).As<Counter>();
			if (counter != null)
			{
				counter.Increment();
				if (new Entity(counterEntity).As<Counter>().Count == 1) bits |= 256;
			}
			if (Scene.GetChildrenIDs(a.ID).Length == 1 && Scene.GetChildrenIDs(c.ID).Length == 0) bits |= 512;
			return bits;
		}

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

		public static long SyncIndex() { return TimeSync.CurrentSyncIndex; }
		public static double SyncHz() { return TimeSync.SyncHz; }
		public static bool AtSyncPoint() { return TimeSync.IsAtSyncPoint; }

		// The identifier hash of "" (which: 0) or "abc" (which: 1).
		public static uint IdentifierOf(int which)
		{
			NativeString text = NativeString.New(which == 0 ? "" : "abc");
			uint hash = InternalCalls.Identifier_Get(text);
			text.Free();
			return hash;
		}

		// Every misuse the calls must survive, each made twice; a bit per call that answered its
		// default (all: 0x3FFF). `stale` names no entity, `bare` has no script component, `parent`
		// has the child `child`, `texture` is an asset that is neither a prefab nor a scene.
		public static int Misuse(ulong stale, ulong bare, ulong parent, ulong child, ulong texture)
		{
			int bits = 0;
			for (int round = 0; round < 2; round++)
			{
				bits = 0;
				if (InternalCalls.Entity_GetParent(stale) == 0) bits |= 1;
				if (new Entity(stale).Children.Length == 0) bits |= 2;
				new Entity(stale).Parent = new Entity(parent);
				if (!new Entity(stale).HasComponent<RigidBodyComponent>()) bits |= 4;
				Scene.DestroyEntity(new Entity(stale));
				if (new Entity(stale).As<Counter>() == null) bits |= 8;
				if (new Entity(bare).As<Counter>() == null) bits |= 16;
				if (Scene.InstantiatePrefab(new Prefab(texture)) == null) bits |= 32;
				if (Scene.InstantiateChildPrefab(new Prefab(texture), new Entity(stale)) == null) bits |= 64;
				SceneManager.LoadScene(new Scene(texture));
				if (!SceneManager.IsSceneIDValid(texture)) bits |= 128;
				new Entity(parent).Parent = new Entity(parent);
				new Entity(parent).Parent = new Entity(child);
				if (new Entity(parent).Parent == null && new Entity(child).Parent.ID == parent) bits |= 256;
				Scene.SimulationMode = 3;
				if (Scene.SimulationMode != 3) bits |= 512;
				Scene.TimeScale = float.NaN;
				if (!SceneManager.IsSceneValid("../../etc/passwd")) bits |= 1024;
				if (Scene.GetChildrenIDs(stale).Length == 0) bits |= 2048;
				if (new Entity(stale).RemoveComponent<TransformComponent>() == false) bits |= 4096;
				if (Scene.FindEntityByTag("no such tag") == null) bits |= 8192;
			}
			return bits;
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
