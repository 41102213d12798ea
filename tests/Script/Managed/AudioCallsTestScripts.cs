using Vorna;

namespace AudioCallsTests
{
	// A script tuning the sounds of an audio component's entity and of a playing event.
	public static class AudioScenario
	{
		public static void Tune(ulong entityID, uint eventID)
		{
			Entity entity = new Entity(entityID);
			Audio.SetParameter(11u, entity, 0.5f);
			Audio.SetParameter(12u, entity, 3);
			Audio.SetParameter(13u, entity, true);
			Audio.SetLowPassFilter(entity, 0.25f);
			Audio.SetHighPassFilter(entity, 0.75f);
			Audio.SetParameterForEvent(21u, eventID, 1.5f);
			Audio.SetParameterForEvent(22u, eventID, -4);
			Audio.SetParameterForEvent(23u, eventID, false);
			Audio.SetLowPassFilterForEvent(eventID, 0f);
			Audio.SetHighPassFilterForEvent(eventID, 1f);
			Audio.SetParameter(11u, new Entity(0), 2f);
		}

		public static void TuneFinishedEvent(uint eventID)
		{
			Audio.SetLowPassFilterForEvent(eventID, 0.5f);
		}
	}
}
