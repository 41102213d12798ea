using System;
using Vorna;

namespace $NAMESPACE_NAME$
{
	// A component script: add it to an entity to give that entity behaviour. The engine calls the
	// methods below by name, so they need no override and may stay private.
	public class $CLASS_NAME$ : Entity
	{
		// Called once, when the scene starts playing.
		void OnCreate()
		{
		}

		// Called every frame while the scene plays; ts is the frame's time step in seconds.
		void OnUpdate(float ts)
		{
		}
	}
}
