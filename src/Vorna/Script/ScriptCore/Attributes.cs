using System;

namespace Vorna
{
	// How the editor shows a script field. The engine reads these fields by name; keep them fields.

	[AttributeUsage(AttributeTargets.Field)]
	public sealed class ShowInEditorAttribute : Attribute
	{
		public string DisplayName = "";
		public bool IsReadOnly;
		public ShowInEditorAttribute() { }
		public ShowInEditorAttribute(string displayName, bool isReadOnly = false) { DisplayName = displayName; IsReadOnly = isReadOnly; }
	}

	[AttributeUsage(AttributeTargets.Field | AttributeTargets.Method)]
	public sealed class HeaderAttribute : Attribute
	{
		public string Text = "";
		public HeaderAttribute(string text) { Text = text; }
	}

	[AttributeUsage(AttributeTargets.Field | AttributeTargets.Method)]
	public sealed class GroupAttribute : Attribute
	{
		public string Name = "";
		public bool DefaultOpen = true;
		public GroupAttribute(string name, bool defaultOpen = true) { Name = name; DefaultOpen = defaultOpen; }
	}

	[AttributeUsage(AttributeTargets.Field)]
	public sealed class DividerAttribute : Attribute { }

	[AttributeUsage(AttributeTargets.Field)]
	public sealed class ClampValueAttribute : Attribute
	{
		public float Min;
		public float Max;
		public ClampValueAttribute(float min, float max) { Min = min; Max = max; }
	}

	[AttributeUsage(AttributeTargets.Field)]
	public sealed class SliderAttribute : Attribute
	{
		public float Min;
		public float Max;
		public SliderAttribute(float min, float max) { Min = min; Max = max; }
	}

	[AttributeUsage(AttributeTargets.Field)]
	public sealed class ReadOnlyAttribute : Attribute { }

	[AttributeUsage(AttributeTargets.Field)]
	public sealed class HideFromEditorAttribute : Attribute { }

	[AttributeUsage(AttributeTargets.Field | AttributeTargets.Method)]
	public sealed class TooltipAttribute : Attribute
	{
		public string Text = "";
		public TooltipAttribute(string text) { Text = text; }
	}

	[AttributeUsage(AttributeTargets.Field)]
	public sealed class UnitsAttribute : Attribute
	{
		public string Suffix = "";
		public UnitsAttribute(string suffix) { Suffix = suffix; }
	}

	[AttributeUsage(AttributeTargets.Field)]
	public sealed class SpaceAttribute : Attribute
	{
		public float Height = 8.0f;
		public SpaceAttribute() { }
		public SpaceAttribute(float height) { Height = height; }
	}

	[AttributeUsage(AttributeTargets.Field | AttributeTargets.Method)]
	public sealed class DisplayNameAttribute : Attribute
	{
		public string Name = "";
		public DisplayNameAttribute(string name) { Name = name; }
	}

	[AttributeUsage(AttributeTargets.Field | AttributeTargets.Method)]
	public sealed class DisplayPriorityAttribute : Attribute
	{
		public int Priority;
		public DisplayPriorityAttribute(int priority) { Priority = priority; }
	}

	[AttributeUsage(AttributeTargets.Field)]
	public sealed class MinAttribute : Attribute
	{
		public float Value;
		public MinAttribute(float value) { Value = value; }
	}

	[AttributeUsage(AttributeTargets.Field)]
	public sealed class MaxAttribute : Attribute
	{
		public float Value;
		public MaxAttribute(float value) { Value = value; }
	}

	[AttributeUsage(AttributeTargets.Field)]
	public sealed class EditConditionAttribute : Attribute
	{
		public string FieldName = "";
		public bool Invert;
		public EditConditionAttribute(string fieldName, bool invert = false) { FieldName = fieldName; Invert = invert; }
	}

	[AttributeUsage(AttributeTargets.Field)]
	public sealed class HideConditionAttribute : Attribute
	{
		public string FieldName = "";
		public bool Invert;
		public HideConditionAttribute(string fieldName, bool invert = false) { FieldName = fieldName; Invert = invert; }
	}

	[AttributeUsage(AttributeTargets.Field)]
	public sealed class MultilineAttribute : Attribute
	{
		public int Rows = 3;
		public MultilineAttribute() { }
		public MultilineAttribute(int rows) { Rows = rows; }
	}

	// Labels are joined with '|' so that the engine reads one text.
	[AttributeUsage(AttributeTargets.Field)]
	public sealed class DropdownAttribute : Attribute
	{
		public string LabelsJoined = "";
		public DropdownAttribute(params string[] labels) { LabelsJoined = string.Join("|", labels); }
	}

	[AttributeUsage(AttributeTargets.Field)]
	public sealed class BitmaskAttribute : Attribute
	{
		public string LabelsJoined = "";
		public BitmaskAttribute(params string[] labels) { LabelsJoined = string.Join("|", labels); }
	}

	[AttributeUsage(AttributeTargets.Field)]
	public sealed class AllowedAssetTypesAttribute : Attribute
	{
		public string TypeNamesJoined = "";
		public AllowedAssetTypesAttribute(params string[] typeNames) { TypeNamesJoined = string.Join("|", typeNames); }
	}

	[AttributeUsage(AttributeTargets.Field)]
	public sealed class NoClearAttribute : Attribute { }

	[AttributeUsage(AttributeTargets.Field)]
	public sealed class ColorPreviewAttribute : Attribute
	{
		public bool HDR;
		public bool Alpha = true;
		public ColorPreviewAttribute(bool hdr = false, bool alpha = true) { HDR = hdr; Alpha = alpha; }
	}

	[AttributeUsage(AttributeTargets.Field)]
	public sealed class ToggleButtonAttribute : Attribute
	{
		public string OnLabel = "On";
		public string OffLabel = "Off";
		public ToggleButtonAttribute(string onLabel, string offLabel) { OnLabel = onLabel; OffLabel = offLabel; }
	}

	// Offers a method as a button in the editor; RuntimeOnly buttons work only while the scene plays.
	[AttributeUsage(AttributeTargets.Method)]
	public sealed class ButtonAttribute : Attribute
	{
		public string Label = "";
		public bool RuntimeOnly;
		public ButtonAttribute() { }
		public ButtonAttribute(string label, bool runtimeOnly = false) { Label = label; RuntimeOnly = runtimeOnly; }
	}

	// Marks the reference types the editor can assign to script fields.
	[AttributeUsage(AttributeTargets.Class)]
	public sealed class EditorAssignableAttribute : Attribute { }

	// Marks an internal call that frees the text it receives: callers must not free it again.
	[AttributeUsage(AttributeTargets.Method)]
	public sealed class NativeFreesTextAttribute : Attribute { }
}
