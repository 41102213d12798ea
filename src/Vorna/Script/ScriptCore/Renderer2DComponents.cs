using System;
using System.Runtime.InteropServices;
using Tessel.Managed;

namespace Vorna
{
	public partial class SpriteRendererComponent
	{
		public Vector4 Color
		{
			get { Vector4 value; InternalCalls.SpriteRendererComponent_GetColor(Entity.ID, out value); return value; }
			set { InternalCalls.SpriteRendererComponent_SetColor(Entity.ID, ref value); }
		}

		public float TilingFactor
		{
			get { return InternalCalls.SpriteRendererComponent_GetTilingFactor(Entity.ID); }
			set { InternalCalls.SpriteRendererComponent_SetTilingFactor(Entity.ID, value); }
		}

		public Vector2 UVStart
		{
			get { Vector2 value; InternalCalls.SpriteRendererComponent_GetUVStart(Entity.ID, out value); return value; }
			set { InternalCalls.SpriteRendererComponent_SetUVStart(Entity.ID, ref value); }
		}

		public Vector2 UVEnd
		{
			get { Vector2 value; InternalCalls.SpriteRendererComponent_GetUVEnd(Entity.ID, out value); return value; }
			set { InternalCalls.SpriteRendererComponent_SetUVEnd(Entity.ID, ref value); }
		}
	}

	// A Width x Height grid of tiles, each with a material ID (one byte). Changing a size keeps the
	// IDs as one flat list: those below the new count stay where they are, new ones are 0. A size
	// whose tile count is past the engine's cap is refused with an error.
	public partial class TileRendererComponent
	{
		public uint Width
		{
			get { return InternalCalls.TileRendererComponent_GetWidth(Entity.ID); }
			set { InternalCalls.TileRendererComponent_SetWidth(Entity.ID, value); }
		}

		public uint Height
		{
			get { return InternalCalls.TileRendererComponent_GetHeight(Entity.ID); }
			set { InternalCalls.TileRendererComponent_SetHeight(Entity.ID, value); }
		}

		// A copy of the IDs. Setting copies over the list without changing its length: missing IDs
		// become 0 and extra ones are dropped, each with a warning.
		public byte[] MaterialIDs
		{
			get
			{
				NativeArray native = InternalCalls.TileRendererComponent_GetMaterialIDs(Entity.ID);
				byte[] ids = new byte[Math.Max(native.Length, 0)];
				if (native.Elements != IntPtr.Zero)
				{
					Marshal.Copy(native.Elements, ids, 0, ids.Length);
					Marshal.FreeHGlobal(native.Elements);
				}
				return ids;
			}
			set { NativeBytes.With(value, array => InternalCalls.TileRendererComponent_SetMaterialIDs(Entity.ID, array)); }
		}
	}

	public partial class TextComponent
	{
		public string Text
		{
			get { return InternalCalls.TextComponent_GetText(Entity.ID).Take(); }
			set
			{
				NativeString text = NativeString.New(value ?? "");
				InternalCalls.TextComponent_SetText(Entity.ID, text);
				text.Free();
			}
		}

		// The hash of the text, the same the scene file reader stores; it changes with the text.
		public ulong TextHash { get { return InternalCalls.TextComponent_GetHash(Entity.ID); } }

		public Vector4 Color
		{
			get { Vector4 value; InternalCalls.TextComponent_GetColor(Entity.ID, out value); return value; }
			set { InternalCalls.TextComponent_SetColor(Entity.ID, ref value); }
		}
	}
}
