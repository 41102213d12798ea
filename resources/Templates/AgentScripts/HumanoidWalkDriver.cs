using System;
using Vorna;

namespace $NAMESPACE_NAME$
{
	// Walks this entity over the ground (the XZ plane, Y up) to the entity tagged TargetTag: it turns
	// to face the target at TurnRate and moves forward at WalkSpeed until within StopDistance.
	public class $CLASS_NAME$ : Entity
	{
		public string TargetTag = "WalkTarget";
		public float WalkSpeed = 0.6f;    // metres per second
		public float TurnRate = 1.5f;     // radians per second
		public float StopDistance = 0.35f; // metres

		public bool Arrived { get; private set; }
		private Entity m_Target;

		void OnCreate()
		{
			m_Target = Scene.FindEntityByTag(TargetTag);
		}

		void OnUpdate(float ts)
		{
			if (m_Target == null || Arrived)
				return;
			Vector3 position = Transform.Translation;
			Vector3 toTarget = m_Target.Transform.WorldTranslation - position;
			float distance = (float)Math.Sqrt(toTarget.X * toTarget.X + toTarget.Z * toTarget.Z);
			if (distance <= StopDistance)
			{
				Arrived = true;
				return;
			}

			// Yaw about +Y; forward is +Z at yaw 0.
			Vector3 rotation = Transform.Rotation;
			float wanted = (float)Math.Atan2(toTarget.X, toTarget.Z);
			float turn = WrapAngle(wanted - rotation.Y);
			float maxTurn = TurnRate * ts;
			rotation.Y += Math.Max(-maxTurn, Math.Min(maxTurn, turn));
			Transform.Rotation = rotation;

			// Walk only once roughly facing the target, so the path does not spiral.
			if (Math.Abs(turn) < 0.5f)
			{
				float step = Math.Min(WalkSpeed * ts, distance - StopDistance);
				position.X += (float)Math.Sin(rotation.Y) * step;
				position.Z += (float)Math.Cos(rotation.Y) * step;
				Transform.Translation = position;
			}
		}

		private static float WrapAngle(float angle)
		{
			while (angle > Math.PI)
				angle -= (float)(2.0 * Math.PI);
			while (angle < -Math.PI)
				angle += (float)(2.0 * Math.PI);
			return angle;
		}
	}
}
