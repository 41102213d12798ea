using Vorna;

namespace Bench
{
	// The smallest useful update: one field written from the step.
	public class Spinner : Entity
	{
		public float Angle;

		void OnUpdate(float step)
		{
			Angle += step;
		}
	}
}
