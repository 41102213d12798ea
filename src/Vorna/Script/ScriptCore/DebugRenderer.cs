namespace Vorna
{
	// Debug geometry in the scene view: each call queues one drawing for the view's next frame,
	// drawn once. Nothing is drawn without a scene view. Colours are RGBA from 0 to 1.
	public static class DebugRenderer
	{
		public static void DrawLine(Vector3 start, Vector3 end, Vector4 color)
		{
			InternalCalls.DebugRenderer_DrawLine(ref start, ref end, ref color);
		}

		// A circle outline around `position`, turned by `rotation` (radians about x, y and z).
		public static void DrawCircle(Vector3 position, Vector3 rotation, float radius, Vector4 color)
		{
			InternalCalls.DebugRenderer_DrawCircle(ref position, ref rotation, radius, ref color);
		}

		// A filled quad that faces the camera.
		public static void DrawQuadBillboard(Vector3 position, Vector2 size, Vector4 color)
		{
			InternalCalls.DebugRenderer_DrawQuadBillboard(ref position, ref size, ref color);
		}

		// The width of the lines and circles queued after it, for the rest of that frame.
		public static void SetLineWidth(float width)
		{
			InternalCalls.DebugRenderer_SetLineWidth(width);
		}
	}
}
