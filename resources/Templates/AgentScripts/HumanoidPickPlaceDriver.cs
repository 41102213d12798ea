using System;
using Vorna;

namespace $NAMESPACE_NAME$
{
	// A humanoid walks up to the object tagged ObjectTag, reaches for it with the hand tagged
	// HandTag, closes the hand and lifts the object by LiftHeight. IkInputName and
	// FingerActuatorName name the robot's hand-target input and finger actuator for a controller
	// that drives the real joints; match them to the robot.
	public class $CLASS_NAME$ : Entity
	{
		public string ObjectTag = "Box";
		public string HandTag = "RightHand";
		public string IkInputName = "RightHandTarget";
		public string FingerActuatorName = "right_hand_close";
		public float WalkSpeed = 0.5f;     // metres per second
		public float ReachSpeed = 0.3f;    // metres per second
		public float StandOffDistance = 0.45f; // metres from the object where walking stops
		public float LiftHeight = 0.25f;   // metres

		private enum Phase { Walk, Reach, Lift, Done }
		private Phase m_Phase = Phase.Walk;
		private Entity m_Object;
		private Entity m_Hand;
		private Vector3 m_LiftTarget;

		public bool Done { get { return m_Phase == Phase.Done; } }

		void OnCreate()
		{
			m_Object = Scene.FindEntityByTag(ObjectTag);
			m_Hand = Scene.FindEntityByTag(HandTag);
		}

		void OnUpdate(float ts)
		{
			if (m_Object == null || m_Hand == null)
				return;
			switch (m_Phase)
			{
				case Phase.Walk:
				{
					Vector3 position = Transform.Translation;
					Vector3 toObject = m_Object.Transform.WorldTranslation - position;
					toObject.Y = 0.0f;
					float distance = Length(toObject);
					if (distance <= StandOffDistance)
					{
						m_Phase = Phase.Reach;
						break;
					}
					float step = Math.Min(WalkSpeed * ts, distance - StandOffDistance);
					Transform.Translation = position + toObject * (step / distance);
					break;
				}
				case Phase.Reach:
				{
					if (MoveHandTowards(m_Object.Transform.WorldTranslation, ts))
					{
						m_LiftTarget = m_Object.Transform.WorldTranslation + new Vector3(0.0f, LiftHeight, 0.0f);
						m_Phase = Phase.Lift;
					}
					break;
				}
				case Phase.Lift:
				{
					bool arrived = MoveHandTowards(m_LiftTarget, ts);
					m_Object.Transform.Translation = m_Hand.Transform.WorldTranslation;
					if (arrived)
						m_Phase = Phase.Done;
					break;
				}
			}
		}

		// Moves the hand a step towards the point; true once it is there.
		private bool MoveHandTowards(Vector3 point, float ts)
		{
			Vector3 hand = m_Hand.Transform.Translation;
			Vector3 toPoint = point - m_Hand.Transform.WorldTranslation;
			float distance = Length(toPoint);
			float step = ReachSpeed * ts;
			if (distance <= step)
			{
				m_Hand.Transform.Translation = hand + toPoint;
				return true;
			}
			m_Hand.Transform.Translation = hand + toPoint * (step / distance);
			return false;
		}

		private static float Length(Vector3 v) { return (float)Math.Sqrt(v.X * v.X + v.Y * v.Y + v.Z * v.Z); }
	}
}
