using System;
using System.Collections.Generic;
using Vorna;

namespace $NAMESPACE_NAME$
{
	// Drives a stationary arm's gripper through pick-and-place episodes. The gripper is the entity
	// tagged GripperTag; each episode is a queue of waypoints that ComposeEpisode fills. Change
	// ComposeEpisode for the task (stacking, sorting, walls) and keep the queue and motion as they are.
	public class $CLASS_NAME$ : Entity
	{
		public string GripperTag = "Gripper";
		public string ObjectTag = "Block";
		public Vector3 PlacePosition = new Vector3(0.4f, 0.05f, 0.3f);
		public float ApproachHeight = 0.15f;   // metres above pick and place points
		public float Speed = 0.5f;             // metres per second
		public float ArrivalDistance = 0.005f; // metres

		// One step of an episode: where the gripper goes and whether it holds the object there.
		protected struct Waypoint
		{
			public Vector3 Position;
			public bool Closed;
			public Waypoint(Vector3 position, bool closed) { Position = position; Closed = closed; }
		}

		protected readonly Queue<Waypoint> Episode = new Queue<Waypoint>();
		private Entity m_Gripper;
		private Entity m_Object;
		private bool m_Holding;

		void OnCreate()
		{
			m_Gripper = Scene.FindEntityByTag(GripperTag);
			m_Object = Scene.FindEntityByTag(ObjectTag);
			if (m_Gripper != null && m_Object != null)
				ComposeEpisode();
		}

		// Approach above the object, descend, close, lift, carry above the place point, descend, open, retreat.
		protected virtual void ComposeEpisode()
		{
			Vector3 pick = m_Object.Transform.WorldTranslation;
			Vector3 up = new Vector3(0.0f, ApproachHeight, 0.0f);
			Episode.Enqueue(new Waypoint(pick + up, false));
			Episode.Enqueue(new Waypoint(pick, false));
			Episode.Enqueue(new Waypoint(pick, true));
			Episode.Enqueue(new Waypoint(pick + up, true));
			Episode.Enqueue(new Waypoint(PlacePosition + up, true));
			Episode.Enqueue(new Waypoint(PlacePosition, true));
			Episode.Enqueue(new Waypoint(PlacePosition, false));
			Episode.Enqueue(new Waypoint(PlacePosition + up, false));
		}

		void OnUpdate(float ts)
		{
			if (m_Gripper == null || Episode.Count == 0)
				return;
			Waypoint target = Episode.Peek();
			Vector3 position = m_Gripper.Transform.Translation;
			Vector3 toTarget = target.Position - position;
			float distance = (float)Math.Sqrt(toTarget.X * toTarget.X + toTarget.Y * toTarget.Y + toTarget.Z * toTarget.Z);
			float step = Speed * ts;
			if (distance <= Math.Max(step, ArrivalDistance))
			{
				m_Gripper.Transform.Translation = target.Position;
				m_Holding = target.Closed;
				Episode.Dequeue();
			}
			else
				m_Gripper.Transform.Translation = position + toTarget * (step / distance);

			if (m_Holding && m_Object != null)
				m_Object.Transform.Translation = m_Gripper.Transform.Translation;
		}
	}
}
