using System;
using System.Runtime.InteropServices;
using Tessel.Managed;

namespace Vorna
{
	// Arrays of entity IDs that internal calls hand over: read once, then their block is freed.
	internal static class IdArrays
	{
		public static ulong[] Take(NativeArray array)
		{
			ulong[] ids = new ulong[array.Length];
			if (array.Elements != IntPtr.Zero)
			{
				for (int index = 0; index < array.Length; index++)
					ids[index] = (ulong)Marshal.ReadInt64(array.Elements, index * sizeof(ulong));
				Marshal.FreeHGlobal(array.Elements);
			}
			return ids;
		}

		public static Entity[] TakeEntities(NativeArray array)
		{
			ulong[] ids = Take(array);
			Entity[] entities = new Entity[ids.Length];
			for (int index = 0; index < ids.Length; index++)
				entities[index] = new Entity(ids[index]);
			return entities;
		}
	}
}
