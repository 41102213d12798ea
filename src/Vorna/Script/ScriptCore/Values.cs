using System.Runtime.InteropServices;

namespace Vorna
{
	[StructLayout(LayoutKind.Sequential)]
	public struct Vector2
	{
		public float X, Y;
		public Vector2(float x, float y) { X = x; Y = y; }
		public override string ToString() { return "(" + X + ", " + Y + ")"; }
	}

	[StructLayout(LayoutKind.Sequential)]
	public struct Vector3
	{
		public float X, Y, Z;
		public Vector3(float x, float y, float z) { X = x; Y = y; Z = z; }
		public static Vector3 operator +(Vector3 a, Vector3 b) { return new Vector3(a.X + b.X, a.Y + b.Y, a.Z + b.Z); }
		public static Vector3 operator -(Vector3 a, Vector3 b) { return new Vector3(a.X - b.X, a.Y - b.Y, a.Z - b.Z); }
		public static Vector3 operator *(Vector3 a, float s) { return new Vector3(a.X * s, a.Y * s, a.Z * s); }
		public override string ToString() { return "(" + X + ", " + Y + ", " + Z + ")"; }
	}

	[StructLayout(LayoutKind.Sequential)]
	public struct Vector4
	{
		public float X, Y, Z, W;
		public Vector4(float x, float y, float z, float w) { X = x; Y = y; Z = z; W = w; }
		public override string ToString() { return "(" + X + ", " + Y + ", " + Z + ", " + W + ")"; }
	}

	// x, y, z, w, as the engine stores a quaternion.
	[StructLayout(LayoutKind.Sequential)]
	public struct Quaternion
	{
		public float X, Y, Z, W;
		public Quaternion(float x, float y, float z, float w) { X = x; Y = y; Z = z; W = w; }
		public static Quaternion Identity { get { return new Quaternion(0.0f, 0.0f, 0.0f, 1.0f); } }
	}

	// Sixteen floats in column-major order.
	[StructLayout(LayoutKind.Sequential)]
	public partial struct Matrix4
	{
		public float D00, D10, D20, D30, D01, D11, D21, D31, D02, D12, D22, D32, D03, D13, D23, D33;
	}

	// Translation, rotation as Euler angles in radians, and scale.
	[StructLayout(LayoutKind.Sequential)]
	public partial struct Transform
	{
		public Vector3 Translation;
		public Vector3 Rotation;
		public Vector3 Scale;
	}
}
