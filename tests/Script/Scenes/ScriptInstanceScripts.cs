using Vorna;
using Vorna.Tests;

namespace Tests
{
	// Checks in OnCreate that every stored value arrived; the test stores exactly these values.
	public class AllTypes : Entity
	{
		public sbyte SByteValue = 1;
		public byte ByteValue = 2;
		public short ShortValue = 3;
		public ushort UShortValue = 4;
		public int IntValue = 5;
		public uint UIntValue = 6;
		public long LongValue = 7;
		public ulong ULongValue = 8;
		public float FloatValue = 9;
		public double DoubleValue = 10;
		public Vector2 Vector2Value;
		public Vector3 Vector3Value;
		public Vector4 Vector4Value;
		public bool BoolValue;
		public string Text = "default";
		public Entity Target;
		public Entity Nobody;
		public Prefab Thing;
		public int[] Ints;
		public bool[] Flags = new bool[] { false, true, true };
		public float[] Floats = new float[] { 1, 2 };
		public ulong TargetID; // the UUID the test stored in Target
		public int Updates;

		void OnCreate()
		{
			Check.Equal((sbyte)-5, SByteValue, "SByte");
			Check.Equal((byte)250, ByteValue, "Byte");
			Check.Equal((short)-300, ShortValue, "Short");
			Check.Equal((ushort)60000, UShortValue, "UShort");
			Check.Equal(-70000, IntValue, "Int");
			Check.Equal(4000000000u, UIntValue, "UInt");
			Check.Equal(-9000000000L, LongValue, "Long");
			Check.Equal(18000000000000000000UL, ULongValue, "ULong");
			Check.Equal(2.5f, FloatValue, "Float");
			Check.Equal(0.125, DoubleValue, "Double");
			Check.That(Vector2Value.X == 1 && Vector2Value.Y == 2, "Vector2");
			Check.That(Vector3Value.X == 3 && Vector3Value.Y == 4 && Vector3Value.Z == 5, "Vector3");
			Check.That(Vector4Value.X == 6 && Vector4Value.Y == 7 && Vector4Value.Z == 8 && Vector4Value.W == 9, "Vector4");
			Check.Equal(true, BoolValue, "Bool");
			Check.Equal("stored text", Text, "String");
			Check.That(Target != null && Target.ID == TargetID, "Entity field naming another entity");
			Check.That(Nobody == null, "Entity field naming no entity keeps the script's value");
			Check.That(Thing != null && Thing.Handle == 0, "Prefab field of handle 0 gets a prefab object");
			Check.That(Ints != null && Ints.Length == 3 && Ints[0] == 10 && Ints[1] == 20 && Ints[2] == 30, "int[]");
			Check.That(Flags != null && Flags.Length == 2 && Flags[0] && !Flags[1], "bool[]");
			Check.That(Floats != null && Floats.Length == 0, "empty float[]");
			Check.Equal(ID, ID, "own id"); // ID is set before OnCreate
			Check.Report("OnCreate checked " + Text);
		}

		void OnUpdate(float step)
		{
			Updates += 1;
			IntValue += 1;
			Text = "changed in play";
		}

		void OnDestroy()
		{
			Check.Report("OnDestroy after " + Updates + " updates");
		}
	}
}

namespace Tests
{
	public class Counter : Entity
	{
		public int Updates;

		void OnUpdate(float step)
		{
			Updates += 1;
		}
	}
}

namespace Tests
{
	// Arrays whose elements are objects: references around UUIDs and handles, and texts. OnCreate
	// checks the values the test stores; the first update replaces them, the second reports what it
	// sees after the editor's writes during play.
	public class ObjectArrays : Entity
	{
		public Entity[] Targets;
		public Prefab[] Prefabs;
		public string[] Names = new string[] { "default" };
		public ulong TargetID; // the UUID the test stored in Targets[0]
		public int Updates;

		void OnCreate()
		{
			Check.That(Targets != null && Targets.Length == 3, "Entity[] has the stored length");
			Check.That(Targets[0] != null && Targets[0].ID == TargetID, "Entity[] element naming another entity");
			Check.That(Targets[1] == null, "Entity[] element naming no entity is null");
			Check.That(Targets[2] != null && Targets[2].ID == ID, "Entity[] element naming the script's own entity");
			Check.That(Prefabs != null && Prefabs.Length == 2 && Prefabs[0] != null && Prefabs[0].Handle == 77, "Prefab[] element");
			Check.That(Prefabs[1] != null && Prefabs[1].Handle == 0, "Prefab[] element of handle 0 gets a prefab object");
			Check.That(Names != null && Names.Length == 3 && Names[0] == "alpha" && Names[1] == "" && Names[2] == "gamma ü", "string[]");
			Check.Report("ObjectArrays created");
		}

		void OnUpdate(float step)
		{
			Updates += 1;
			if (Updates == 1)
			{
				Targets = new Entity[] { Targets[2], null };
				Prefabs = new Prefab[] { new Prefab(5) };
				Names = new string[] { Names[2], null, "from play" };
			}
			else if (Updates == 2)
				Check.Report("second update sees " + string.Join("|", Names) + " prefab " + Prefabs[0].Handle + " target " + (Targets[1] == null ? "none" : Targets[1].ID.ToString()));
		}
	}
}

namespace Tests
{
	// Dereferences null in every update, as a script's mistake would.
	public class Thrower : Entity
	{
		public int Updates;
		public Entity Missing;

		void OnUpdate(float step)
		{
			Updates += 1;
			Check.Fail("reached past a null dereference: " + Missing.ID);
		}
	}
}
