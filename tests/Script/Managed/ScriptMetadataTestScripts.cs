using System;
using Vorna;

namespace Game
{
	public class Player : Entity
	{
		public float Speed = 5;
	}

	// Each field carries one attribute, or a combination whose order matters.
	public class Attributed : Entity
	{
		[ShowInEditor("Shown", true)] private int m_Hidden = 3;
		public int HiddenValue { get { return m_Hidden; } }
		[Header("Motion")] public int WithHeader;
		[Group("Limits", false)] public int Grouped;
		[Divider] public int Divided;
		[ClampValue(1, 2)] public float Clamped;
		[Slider(0, 1)] public float Slid;
		[ReadOnly] public int Locked;
		[HideFromEditor] public int Hidden;
		[Tooltip("tip")] public int Tipped;
		[Units("m/s")] public float Fast;
		[Space(12)] public int Spaced;
		[DisplayName("Pretty")] public int Named;
		[DisplayPriority(7)] public int Prioritised;
		[Max(10)] public float MaxOnly;
		[EditCondition("Enabled", true)] public int EditGated;
		[HideCondition("Missing")] public int HideGated;
		[Multiline(4)] public string Notes;
		[Bitmask("A||B|")] public int Bits;
		[AllowedAssetTypes("Mesh|Texture")] public Prefab Asset;
		[NoClear] public Prefab Kept;
		[ColorPreview(true, false)] public Vector4 Tint;
		[ToggleButton("On", "Off")] public bool Switch;
		[Min(0.5f)] [Slider(0, 1)] public float MinAfterSlider;
		[Min(0)] public float MinOnly;
		[Min(0)] [Max(10)] public float MinMax;
		[Dropdown("Low|Medium||High")] public int Quality;
		public bool Enabled;
	}

	public class Defaults : Entity
	{
		public sbyte S8 = -3;
		public byte U8 = 200;
		public short S16 = -300;
		public ushort U16 = 60000;
		public int S32 = -70000;
		public uint U32 = 4000000000;
		public long S64 = -5000000000;
		public ulong U64 = 9000000000;
		public float F32 = 1.5f;
		public double F64 = 2.25;
		public Vector2 V2 = new Vector2(1, 2);
		public Vector3 V3 = new Vector3(1, 2, 3);
		public Vector4 V4 = new Vector4(1, 2, 3, 4);
		public bool Flag = true;
		public string Text = "hi";
		public string NullText;
		public int[] Ints = new int[] { 1, 2, 3 };
		public int[] NoInts = new int[0];
		public bool[] Flags = new bool[] { true, false, true };
		public string[] Texts = new string[] { "a", "b" };
		public Prefab[] Prefabs = new Prefab[] { new Prefab(5), null };
		public Entity Target;
		public static int Shared = 4;
		public const int Fixed = 5;
		public int Auto { get; set; }
		private int m_Private = 1;
		public int PrivateValue { get { return m_Private; } }
	}

	public class BaseScript : Entity
	{
		public int First;
	}

	public class Derived : BaseScript
	{
		public int Second;

		[Button] public void Reset() { }
		[Button("Go now", true)] [Tooltip("go")] [Group("Actions")] public void Go() { }
		public void NotAButton() { }
	}

	public abstract class Abstract : Entity
	{
		public int Value = 1;
	}

	public class NeedsArgument : Entity
	{
		public int Value = 1;
		public NeedsArgument(int value) { Value = value; }
	}

	public class Throws : Entity
	{
		public int Value = 1;
		public Throws() { throw new InvalidOperationException("no"); }
	}
}
