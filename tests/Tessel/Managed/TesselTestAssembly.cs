using System;
using System.Runtime.CompilerServices;
using Tessel.Managed;

namespace TesselTests
{
	[AttributeUsage(AttributeTargets.All)]
	public class LabelAttribute : Attribute
	{
		public string Text;
		public bool Visible;
		public LabelAttribute(string text, bool visible) { Text = text; Visible = visible; }
	}

	public interface IShape { float Area(); }
	public interface INamed { string Name { get; } }

	public class Shape : IShape
	{
		protected int m_Sides;
		public virtual float Area() { return 0.0f; }
	}

	public struct Vector3 { public float X, Y, Z; }

	[Label("box", true)]
	public class Box : Shape, INamed
	{
		[Label("width", false)] public float Width;
		public int Count;
		public uint Mask;
		public ulong Id;
		public bool Enabled;
		public string Title;
		public Vector3 Position;
		public static int Instances;
		public const int Limit = 4;
		public readonly int Fixed = 7;

		public string Name { get { return Title; } }
		public float Height { get; set; }

		public Box() { Width = 1.0f; Instances++; }
		public Box(float width, int count) { Width = width; Count = count; }

		public override float Area() { return Width * Height; }
		public int AddInt(int a, int b) { return a + b; }
		public uint Flip(uint value) { return ~value; }
		public ulong Twice(ulong value) { return value * 2; }
		public float Scale(float value) { return value * Width; }
		public bool Not(bool value) { return !value; }
		public string Greet(string who) { return "hello " + who; }
		public float SumPosition(Vector3 v) { return v.X + v.Y + v.Z; }
		public void Fail() { throw new InvalidOperationException("the box is closed"); }
		public int NullLength() { string missing = Title; return missing.Length; }
		public void NullScale(float scale) { string missing = Title; Width = missing.Length * scale; }
		public static int StaticTwice(int value) { return value * 2; }

		public class Lid { }
		public event EventHandler Opened;
		void Unused() { if (Opened != null) Opened(this, EventArgs.Empty); }
	}

	// Arrays whose elements are objects and texts.
	public class Shelf
	{
		public Box[] Boxes;
		public string[] Labels;
		public int[] Counts;

		public string Describe(Box[] boxes, string[] labels)
		{
			string text = boxes.Length + " boxes:";
			foreach (Box box in boxes)
				text += " " + (box == null ? "none" : box.Count.ToString());
			return text + " labels: " + string.Join(",", labels);
		}
	}

	// Calls back into native code through internal calls bound by the tests.
	public static class Bridge
	{
		[MethodImpl(MethodImplOptions.InternalCall)]
		public static extern NativeString Echo(NativeString text);
		[MethodImpl(MethodImplOptions.InternalCall)]
		public static extern NativeArray Reverse(NativeArray values);
		[MethodImpl(MethodImplOptions.InternalCall)]
		public static extern int Add(int a, int b);
		[MethodImpl(MethodImplOptions.InternalCall)]
		public static extern void Empty();
		[MethodImpl(MethodImplOptions.InternalCall)]
		public static extern void EmptyRaw();

		public static string EchoText(string text)
		{
			NativeString argument = NativeString.New(text);
			try { return Echo(argument).Take(); }
			finally { argument.Free(); }
		}

		public static int AddThrough(int a, int b) { return Add(a, b); }
		public static string BaseDirectory() { return AppDomain.CurrentDomain.BaseDirectory; }

		public static int SumReversed(int count)
		{
			int[] values = new int[count];
			for (int i = 0; i < count; ++i)
				values[i] = i + 1;
			var handle = System.Runtime.InteropServices.GCHandle.Alloc(values, System.Runtime.InteropServices.GCHandleType.Pinned);
			try
			{
				NativeArray array = new NativeArray();
				array.Elements = handle.AddrOfPinnedObject();
				array.Length = count;
				NativeArray result = Reverse(array);
				int weighted = 0;
				for (int i = 0; i < result.Length; ++i)
					weighted += System.Runtime.InteropServices.Marshal.ReadInt32(result.Elements, i * 4) * (i + 1);
				System.Runtime.InteropServices.Marshal.FreeHGlobal(result.Elements);
				return weighted;
			}
			finally { handle.Free(); }
		}

		public static void CallEmpty(int times) { for (int i = 0; i < times; ++i) Empty(); }
		public static void CallEmptyRaw(int times) { for (int i = 0; i < times; ++i) EmptyRaw(); }
	}
}
