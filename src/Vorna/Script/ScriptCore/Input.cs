using System;
using System.Runtime.InteropServices;
using Tessel.Managed;

namespace Vorna
{
	// Keyboard keys, numbered as the window system (GLFW) reports them.
	public enum KeyCode
	{
		Space = 32,
		Apostrophe = 39,
		Comma = 44,
		Minus = 45,
		Period = 46,
		Slash = 47,
		D0 = 48,
		D1 = 49,
		D2 = 50,
		D3 = 51,
		D4 = 52,
		D5 = 53,
		D6 = 54,
		D7 = 55,
		D8 = 56,
		D9 = 57,
		Semicolon = 59,
		Equal = 61,
		A = 65,
		B = 66,
		C = 67,
		D = 68,
		E = 69,
		F = 70,
		G = 71,
		H = 72,
		I = 73,
		J = 74,
		K = 75,
		L = 76,
		M = 77,
		N = 78,
		O = 79,
		P = 80,
		Q = 81,
		R = 82,
		S = 83,
		T = 84,
		U = 85,
		V = 86,
		W = 87,
		X = 88,
		Y = 89,
		Z = 90,
		LeftBracket = 91,
		Backslash = 92,
		RightBracket = 93,
		GraveAccent = 96,
		World1 = 161,
		World2 = 162,
		Escape = 256,
		Enter = 257,
		Tab = 258,
		Backspace = 259,
		Insert = 260,
		Delete = 261,
		Right = 262,
		Left = 263,
		Down = 264,
		Up = 265,
		PageUp = 266,
		PageDown = 267,
		Home = 268,
		End = 269,
		CapsLock = 280,
		ScrollLock = 281,
		NumLock = 282,
		PrintScreen = 283,
		Pause = 284,
		F1 = 290,
		F2 = 291,
		F3 = 292,
		F4 = 293,
		F5 = 294,
		F6 = 295,
		F7 = 296,
		F8 = 297,
		F9 = 298,
		F10 = 299,
		F11 = 300,
		F12 = 301,
		F13 = 302,
		F14 = 303,
		F15 = 304,
		F16 = 305,
		F17 = 306,
		F18 = 307,
		F19 = 308,
		F20 = 309,
		F21 = 310,
		F22 = 311,
		F23 = 312,
		F24 = 313,
		F25 = 314,
		KP0 = 320,
		KP1 = 321,
		KP2 = 322,
		KP3 = 323,
		KP4 = 324,
		KP5 = 325,
		KP6 = 326,
		KP7 = 327,
		KP8 = 328,
		KP9 = 329,
		KPDecimal = 330,
		KPDivide = 331,
		KPMultiply = 332,
		KPSubtract = 333,
		KPAdd = 334,
		KPEnter = 335,
		KPEqual = 336,
		LeftShift = 340,
		LeftControl = 341,
		LeftAlt = 342,
		LeftSuper = 343,
		RightShift = 344,
		RightControl = 345,
		RightAlt = 346,
		RightSuper = 347,
		Menu = 348
	}

	public enum MouseButton
	{
		Left = 0,
		Right = 1,
		Middle = 2,
		Button3 = 3,
		Button4 = 4,
		Button5 = 5,
		Button6 = 6,
		Button7 = 7
	}

	public enum CursorMode
	{
		Normal = 0,
		Hidden = 1,
		Locked = 2
	}

	// Direction bits of a controller hat; diagonals combine two.
	[Flags]
	public enum ControllerHat
	{
		Centered = 0,
		Up = 1,
		Right = 2,
		Down = 4,
		Left = 8
	}

	// The keyboard, mouse and controllers as of this frame: pressed went down this frame, held is
	// down since an earlier frame, down is either, released went up this frame. Every query in one
	// frame gives the same answer. Mouse buttons answer false while the cursor is over an editor
	// panel rather than the scene view.
	public static class Input
	{
		public static bool IsKeyPressed(KeyCode key) { return InternalCalls.Input_IsKeyPressed((int)key); }
		public static bool IsKeyHeld(KeyCode key) { return InternalCalls.Input_IsKeyHeld((int)key); }
		public static bool IsKeyDown(KeyCode key) { return InternalCalls.Input_IsKeyDown((int)key); }
		public static bool IsKeyReleased(KeyCode key) { return InternalCalls.Input_IsKeyReleased((int)key); }
		// Whether caps lock or num lock is on; false for every other key.
		public static bool IsKeyToggledOn(KeyCode key) { return InternalCalls.Input_IsKeyToggledOn((int)key); }

		public static bool IsMouseButtonPressed(MouseButton button) { return InternalCalls.Input_IsMouseButtonPressed((int)button); }
		public static bool IsMouseButtonHeld(MouseButton button) { return InternalCalls.Input_IsMouseButtonHeld((int)button); }
		public static bool IsMouseButtonDown(MouseButton button) { return InternalCalls.Input_IsMouseButtonDown((int)button); }
		public static bool IsMouseButtonReleased(MouseButton button) { return InternalCalls.Input_IsMouseButtonReleased((int)button); }

		// The cursor in the window's logical coordinates.
		public static Vector2 GetMousePosition()
		{
			Vector2 position;
			InternalCalls.Input_GetMousePosition(out position);
			return position;
		}

		public static CursorMode CursorMode
		{
			get { return (CursorMode)InternalCalls.Input_GetCursorMode(); }
			set { InternalCalls.Input_SetCursorMode((int)value); }
		}

		// Controllers by joystick slot (0 to 14).
		public static bool IsControllerPresent(int id) { return InternalCalls.Input_IsControllerPresent(id); }

		// The connected slots in ascending order.
		public static int[] GetConnectedControllerIDs()
		{
			NativeArray native = InternalCalls.Input_GetConnectedControllerIDs();
			int[] ids = new int[Math.Max(native.Length, 0)];
			if (native.Elements != IntPtr.Zero)
			{
				Marshal.Copy(native.Elements, ids, 0, ids.Length);
				Marshal.FreeHGlobal(native.Elements);
			}
			return ids;
		}

		// Null for an empty slot or a controller without a name.
		public static string GetControllerName(int id) { return InternalCalls.Input_GetControllerName(id).Take(); }

		// Buttons, axes and hats answer false or 0 for an empty slot or one the controller has not reported.
		public static bool IsControllerButtonPressed(int id, int button) { return InternalCalls.Input_IsControllerButtonPressed(id, button); }
		public static bool IsControllerButtonHeld(int id, int button) { return InternalCalls.Input_IsControllerButtonHeld(id, button); }
		public static bool IsControllerButtonDown(int id, int button) { return InternalCalls.Input_IsControllerButtonDown(id, button); }
		public static bool IsControllerButtonReleased(int id, int button) { return InternalCalls.Input_IsControllerButtonReleased(id, button); }
		// -1 to 1; 0 while its magnitude is within the axis's dead zone.
		public static float GetControllerAxis(int id, int axis) { return InternalCalls.Input_GetControllerAxis(id, axis); }
		public static ControllerHat GetControllerHat(int id, int hat) { return (ControllerHat)InternalCalls.Input_GetControllerHat(id, hat); }
		// 0 until set, and for an axis the controller has not reported.
		public static float GetControllerDeadzone(int id, int axis) { return InternalCalls.Input_GetControllerDeadzone(id, axis); }
		// Applies from the next frame's poll on; nothing for an empty slot.
		public static void SetControllerDeadzone(int id, int axis, float deadzone) { InternalCalls.Input_SetControllerDeadzone(id, axis, deadzone); }
	}
}
