using Tessel.Managed;

namespace Vorna
{
	public partial class Entity
	{
		// The entity's name; any UTF-8 text, not necessarily unique.
		public string Tag
		{
			get { return InternalCalls.TagComponent_GetTag(ID).Take(); }
			set
			{
				NativeString text = NativeString.New(value ?? "");
				InternalCalls.TagComponent_SetTag(ID, text);
				text.Free();
			}
		}
	}

	public partial class TagComponent
	{
		public string Tag { get { return Entity.Tag; } set { Entity.Tag = value; } }
	}
}
