using System;
using Vorna;

namespace CallTests
{
	// Logging, messages, matrices, noise, timers and debug drawing used the way a game script uses
	// them, through the core assembly's wrappers. The native test checks what reached the engine.
	public static class ServiceScripts
	{
		static float[] Elements(Matrix4 m)
		{
			return new float[] { m.D00, m.D10, m.D20, m.D30, m.D01, m.D11, m.D21, m.D31, m.D02, m.D12, m.D22, m.D32, m.D03, m.D13, m.D23, m.D33 };
		}

		static float Pick(Vector3 v, int i) { return i == 0 ? v.X : i == 1 ? v.Y : v.Z; }

		public static void LogAt(int level, string text)
		{
			Log.Write((LogLevel)level, text);
		}

		// 0 info, 1 warning, 2 error, 3 success.
		public static void Post(int kind, string text)
		{
			switch (kind)
			{
				case 0: Message.Info(text, 2.0f); break;
				case 1: Message.Warning(text, 2.0f); break;
				case 2: Message.Error(text, 2.0f); break;
				default: Message.Success(text, 2.0f); break;
			}
		}

		// Every text-freeing call, `rounds` times each: the engine frees each text exactly once.
		public static void FreeTextsRepeatedly(int rounds)
		{
			for (int i = 0; i < rounds; ++i)
			{
				Log.Write((LogLevel)0, "not written " + i);
				Message.Info("repeated", 1.0f);
				Message.Warning("repeated", 1.0f);
				Message.Error("repeated", 1.0f);
				Message.Success("repeated", 1.0f);
			}
		}

		public static float LookAtForward(int element)
		{
			Matrix4 view = Matrix4.LookAt(new Vector3(0.0f, 0.0f, 0.0f), new Vector3(0.0f, 0.0f, -1.0f), new Vector3(0.0f, 1.0f, 0.0f));
			return Elements(view)[element];
		}

		// A scale by 2 then a move by (1, 2, 3), inverted in place.
		public static float InvertScaledMove(int element)
		{
			Matrix4 m = new Matrix4();
			m.D00 = m.D11 = m.D22 = 2.0f;
			m.D33 = 1.0f;
			m.D03 = 1.0f; m.D13 = 2.0f; m.D23 = 3.0f;
			m.Invert();
			return Elements(m)[element];
		}

		// 1 when the inverse of a singular matrix shows as not finite, as documented.
		public static int SingularInverseIsNotFinite()
		{
			Matrix4 flat = Matrix4.Identity;
			flat.D22 = 0.0f;
			foreach (float value in Elements(flat.Inverse()))
				if (float.IsNaN(value) || float.IsInfinity(value))
					return 1;
			return 0;
		}

		// A perspective projection (right-handed, w = -z) applied to (1, 2, -4).
		public static float ProjectPoint(int component)
		{
			Matrix4 projection = new Matrix4();
			projection.D00 = 1.5f;
			projection.D11 = 2.0f;
			projection.D22 = -1.2f;
			projection.D32 = -1.0f;
			projection.D23 = -2.2f;
			return Pick(projection.MultiplyPoint(new Vector3(1.0f, 2.0f, -4.0f)), component);
		}

		// A move by (5, 6, 7) applied to (1, 2, 3) as a direction (0..2) and as a point (3..5).
		public static float MoveVectorAndPoint(int index)
		{
			Matrix4 move = Matrix4.Identity;
			move.D03 = 5.0f; move.D13 = 6.0f; move.D23 = 7.0f;
			Vector3 v = new Vector3(1.0f, 2.0f, 3.0f);
			return index < 3 ? Pick(move.MultiplyVector(v), index) : Pick(move.MultiplyPoint(v), index - 3);
		}

		// Two noise objects: the first with its own frequency and fractal settings (which single
		// simplex noise ignores), the second left as made. Answers the first's (which 0) or the
		// second's (which 1) value at (x, y).
		public static float TwoNoises(int seedA, int seedB, float frequency, float x, float y, int which)
		{
			using (Noise first = new Noise(seedA))
			using (Noise second = new Noise(seedB))
			{
				first.Frequency = frequency;
				first.FractalOctaves = 6;
				first.FractalGain = 0.9f;
				first.FractalLacunarity = 3.0f;
				if (first.FractalOctaves != 6 || first.FractalLacunarity != 3.0f || second.Frequency != 0.01f)
					return float.NaN;
				return which == 0 ? first.Get(x, y) : second.Get(x, y);
			}
		}

		public static float SeededPerlin(int seed, float x, float y)
		{
			Noise.SetSeed(seed);
			return Noise.PerlinNoise(x, y);
		}

		public static void QueueDrawings()
		{
			DebugRenderer.SetLineWidth(3.0f);
			DebugRenderer.DrawLine(new Vector3(0.0f, 0.0f, 0.0f), new Vector3(1.0f, 2.0f, 3.0f), new Vector4(1.0f, 0.0f, 0.0f, 1.0f));
			DebugRenderer.DrawCircle(new Vector3(0.0f, 1.0f, 0.0f), new Vector3(0.0f, 0.5f, 0.0f), 2.0f, new Vector4(0.0f, 1.0f, 0.0f, 1.0f));
			DebugRenderer.DrawQuadBillboard(new Vector3(0.0f, 3.0f, 0.0f), new Vector2(0.5f, 0.25f), new Vector4(0.0f, 0.0f, 1.0f, 1.0f));
		}

		// 0 frame, 1 GPU, 2 main work, 3 main wait, 4 render work, 5 render wait, 6 frames per
		// second, 7 entities, 8 script entities.
		public static double Timer(int which)
		{
			switch (which)
			{
				case 0: return PerformanceTimers.FrameTime;
				case 1: return PerformanceTimers.GPUTime;
				case 2: return PerformanceTimers.MainThreadWorkTime;
				case 3: return PerformanceTimers.MainThreadWaitTime;
				case 4: return PerformanceTimers.RenderThreadWorkTime;
				case 5: return PerformanceTimers.RenderThreadWaitTime;
				case 6: return PerformanceTimers.FramesPerSecond;
				case 7: return PerformanceTimers.EntityCount;
				default: return PerformanceTimers.ScriptEntityCount;
			}
		}
	}

	// Input read the way a game script polls it each frame. States come back as bits: 1 pressed,
	// 2 held, 4 down, 8 released, 16 toggled on (keys only).
	public static class InputScripts
	{
		static int Bits(bool pressed, bool held, bool down, bool released)
		{
			return (pressed ? 1 : 0) | (held ? 2 : 0) | (down ? 4 : 0) | (released ? 8 : 0);
		}

		public static int Key(int key)
		{
			KeyCode code = (KeyCode)key;
			return Bits(Input.IsKeyPressed(code), Input.IsKeyHeld(code), Input.IsKeyDown(code), Input.IsKeyReleased(code))
				| (Input.IsKeyToggledOn(code) ? 16 : 0);
		}

		public static int Mouse(int button)
		{
			MouseButton code = (MouseButton)button;
			return Bits(Input.IsMouseButtonPressed(code), Input.IsMouseButtonHeld(code), Input.IsMouseButtonDown(code), Input.IsMouseButtonReleased(code));
		}

		public static int ControllerButton(int id, int button)
		{
			return Bits(Input.IsControllerButtonPressed(id, button), Input.IsControllerButtonHeld(id, button),
				Input.IsControllerButtonDown(id, button), Input.IsControllerButtonReleased(id, button));
		}

		public static float MouseCoordinate(int axis)
		{
			Vector2 position = Input.GetMousePosition();
			return axis == 0 ? position.X : position.Y;
		}

		public static int SetAndReadCursorMode(int mode)
		{
			Input.CursorMode = (CursorMode)mode;
			return (int)Input.CursorMode;
		}

		// The connected slots as "3,7", and each one's name.
		public static string Controllers()
		{
			string text = "";
			foreach (int id in Input.GetConnectedControllerIDs())
				text += (text.Length == 0 ? "" : ",") + id + "=" + (Input.GetControllerName(id) ?? "(null)");
			return text;
		}

		public static int NameIsNull(int id) { return Input.GetControllerName(id) == null ? 1 : 0; }
		public static float Axis(int id, int axis) { return Input.GetControllerAxis(id, axis); }
		public static int Hat(int id, int hat) { return (int)Input.GetControllerHat(id, hat); }
		public static float Deadzone(int id, int axis) { return Input.GetControllerDeadzone(id, axis); }
		public static void SetDeadzone(int id, int axis, float deadzone) { Input.SetControllerDeadzone(id, axis, deadzone); }
	}
}
