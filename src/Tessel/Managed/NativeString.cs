using System;
using System.Runtime.InteropServices;
using System.Text;

namespace Tessel.Managed
{
	// Tessel::String as it crosses internal calls: UTF-8 in a C allocator block and a flag word.
	[StructLayout(LayoutKind.Sequential)]
	public struct NativeString
	{
		public IntPtr Text;
		public int Flag;

		public static NativeString New(string value)
		{
			NativeString result = new NativeString();
			if (value == null)
				return result;
			byte[] bytes = Encoding.UTF8.GetBytes(value);
			int length = Array.IndexOf(bytes, (byte)0);
			if (length < 0)
				length = bytes.Length;
			result.Text = Marshal.AllocHGlobal(length + 1);
			Marshal.Copy(bytes, 0, result.Text, length);
			Marshal.WriteByte(result.Text, length, 0);
			return result;
		}

		public override string ToString()
		{
			if (Text == IntPtr.Zero)
				return null;
			int length = 0;
			while (Marshal.ReadByte(Text, length) != 0)
				length++;
			byte[] bytes = new byte[length];
			Marshal.Copy(Text, bytes, 0, length);
			return Encoding.UTF8.GetString(bytes);
		}

		// Releases a block the native side handed over (both sides use the C allocator).
		public void Free()
		{
			if (Text != IntPtr.Zero)
				Marshal.FreeHGlobal(Text);
			Text = IntPtr.Zero;
		}

		// Converts a string an internal call returned and frees its block.
		public string Take()
		{
			string value = ToString();
			Free();
			return value;
		}
	}

	// Tessel::Array<T>: element block, a spare 64-bit word, the length and a flag word.
	[StructLayout(LayoutKind.Sequential)]
	public struct NativeArray
	{
		public IntPtr Elements;
		public long Extra;
		public int Length;
		public int Flag;
	}
}
