using System;
using Vorna;

namespace $NAMESPACE_NAME$
{
	// A component script: add it to an entity to give that entity behaviour.
	public class $CLASS_NAME$ : Entity
	{
		// Called once, when the scene starts playing.
		protected override void OnCreate()
		{
		}

		// Called every frame while the scene plays; ts is the frame's time step in seconds.
		protected override void OnUpdate(float ts)
		{
		}
	}
}
