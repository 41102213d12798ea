using System;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace Tessel.Managed
{
	// Tessel::ReflectionType: a managed type as native calls receive it, by the host's type id.
	[StructLayout(LayoutKind.Sequential)]
	public struct NativeType
	{
		public int TypeId;

		public static NativeType Of(Type type)
		{
			NativeType result;
			result.TypeId = GetTypeId(type);
			return result;
		}

		[MethodImpl(MethodImplOptions.InternalCall)]
		static extern int GetTypeId(Type type);
	}
}
