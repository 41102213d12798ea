using Vorna;
using Vorna.Tests;

namespace Tests
{
	// A script other scripts reach through its entity.
	public class Counter : Entity
	{
		public int Count;
		public void Increment() { Count++; }
	}

	// Builds, re-parents, instantiates and destroys in OnCreate; the native test looks at the scene
	// afterwards. Tags: "A" with child "B" (queued for destruction), "C" (re-parented to A and back
	// to a root) with a prefab instance below it whose children are destroyed at once, prefab
	// instances as the prefab has them, at (1, 2, 3), and at the origin turned 90° about Y and
	// scaled by 2, and "Last", created last.
	public class SceneBuilder : Entity
	{
		public Prefab Crate;
		public Entity CounterEntity;

		void OnCreate()
		{
			Entity a = Scene.CreateEntity("A");
			Entity b = Scene.CreateEntity("B");
			Entity c = Scene.CreateEntity("C");
			b.Parent = a;
			c.Parent = a;
			c.Parent = null;
			Entity[] children = a.Children;
			Check.That(children.Length == 1 && children[0].ID == b.ID, "A's only child is B");
			Check.That(b.Parent.ID == a.ID && c.Parent == null, "B's parent is A, C is a root again");

			Entity plain = Scene.InstantiatePrefab(Crate);
			Entity moved = Scene.InstantiatePrefab(Crate, new Vector3(1, 2, 3));
			Entity scaled = Scene.InstantiatePrefab(Crate, new Vector3(0, 0, 0), new Vector3(0, 1.5707964f, 0), new Vector3(2, 2, 2));
			Entity child = Scene.InstantiateChildPrefab(Crate, c);
			Check.That(plain != null && moved != null && scaled != null && child != null, "four instances");
			Check.That(child.Parent.ID == c.ID && child.Children.Length == 1, "the child instance hangs below C with its lid");

			Scene.DestroyEntity(b);
			Check.That(Scene.IsEntityValid(b.ID), "B stays until the step's destruction queue runs");
			ulong lid = child.Children[0].ID;
			Scene.DestroyAllChildren(c);
			Check.That(!Scene.IsEntityValid(child.ID) && !Scene.IsEntityValid(lid) && Scene.IsEntityValid(c.ID), "C's children are gone at once, C stays");
			Check.That(Scene.GetChildrenIDs(a.ID).Length == 1 && Scene.GetChildrenIDs(c.ID).Length == 0, "children IDs");

			Entity last = Scene.CreateEntity("Last");
			Entity[] all = Scene.GetEntities();
			Check.That(all.Length > 0 && all[0].ID == last.ID, "the newest entity comes first");
			Check.Equal(last.ID, Scene.FindEntityByTag("Last").ID, "found by tag");

			Scene.TimeScale = 0.5f;
			Scene.SimulationMode = 2;
			Check.Equal(2, Scene.SimulationMode, "simulation mode");

			Counter counter = CounterEntity.As<Counter>();
			Check.That(counter != null, "the counter's script object");
			if (counter != null)
			{
				counter.Increment();
				Check.Equal(1, CounterEntity.As<Counter>().Count, "the same object again");
			}
			Check.Report("SceneBuilder done");
		}
	}

	// Every misuse the calls must survive, each made twice: `Stale` names no entity, `Bare` has no
	// script component, `Mother` has the child `Child`, `Texture` is an asset that is neither prefab
	// nor scene.
	public class Misuser : Entity
	{
		public ulong Stale;
		public Entity Bare;
		public Entity Mother;
		public Entity Child;
		public ulong Texture;

		void OnCreate()
		{
			for (int round = 0; round < 2; round++)
			{
				Entity stale = new Entity(Stale);
				Check.Equal(0UL, InternalCalls.Entity_GetParent(Stale), "parent of a stale entity");
				Check.Equal(0, stale.Children.Length, "children of a stale entity");
				stale.Parent = Mother;
				Check.That(!stale.HasComponent<RigidBodyComponent>(), "component of a stale entity");
				Scene.DestroyEntity(stale);
				Check.That(stale.As<Counter>() == null, "script object of a stale entity");
				Check.That(Bare.As<Counter>() == null, "script object of an entity without script");
				Check.That(Scene.InstantiatePrefab(new Prefab(Texture)) == null, "instance of a texture");
				Check.That(Scene.InstantiateChildPrefab(new Prefab(Texture), stale) == null, "instance below a stale entity");
				SceneManager.LoadScene(new Scene(Texture));
				Check.That(!SceneManager.IsSceneIDValid(Texture), "a texture is no scene");
				Mother.Parent = Mother;
				Mother.Parent = Child;
				Check.That(Mother.Parent == null && Child.Parent.ID == Mother.ID, "the hierarchy stays a forest");
				Scene.SimulationMode = 3;
				Check.That(Scene.SimulationMode != 3, "mode 3 refused");
				Scene.TimeScale = float.NaN;
				Check.That(!SceneManager.IsSceneValid("../../etc/passwd"), "a path out of the asset folder");
				Check.Equal(0, Scene.GetChildrenIDs(Stale).Length, "children IDs of a stale entity");
				Check.That(!stale.RemoveComponent<TransformComponent>(), "removing from a stale entity");
			}
			Check.Report("Misuser done");
		}
	}

	// Records the sync points it sees at each update.
	public class SyncReader : Entity
	{
		public long FirstIndex = -1;
		public long LastIndex = -1;
		public double Hz;
		public bool SawSyncPoint;

		void OnUpdate(float step)
		{
			if (FirstIndex < 0)
				FirstIndex = TimeSync.CurrentSyncIndex;
			LastIndex = TimeSync.CurrentSyncIndex;
			Hz = TimeSync.SyncHz;
			SawSyncPoint |= TimeSync.IsAtSyncPoint;
		}
	}
}
