namespace Vorna
{
	// Sound parameters, filters and source loading. Every call queues its work for the audio thread
	// and returns at once; it applies to the sounds active when the audio thread runs it. Filter
	// values run from 0 (a cut-off of 20 Hz) to 1 (half the output sample rate).
	public static partial class Audio
	{
		// Every active sound of an audio object.
		public static void SetParameter(uint parameterID, ulong objectID, float value) { InternalCalls.Audio_SetParameterFloat(parameterID, objectID, value); }
		public static void SetParameter(uint parameterID, ulong objectID, int value) { InternalCalls.Audio_SetParameterInt(parameterID, objectID, value); }
		public static void SetParameter(uint parameterID, ulong objectID, bool value) { InternalCalls.Audio_SetParameterBool(parameterID, objectID, value ? 1u : 0u); }

		// The sounds of an entity's audio component.
		public static void SetParameter(uint parameterID, Entity entity, float value) { InternalCalls.Audio_SetParameterFloatForAC(parameterID, entity.ID, value); }
		public static void SetParameter(uint parameterID, Entity entity, int value) { InternalCalls.Audio_SetParameterIntForAC(parameterID, entity.ID, value); }
		public static void SetParameter(uint parameterID, Entity entity, bool value) { InternalCalls.Audio_SetParameterBoolForAC(parameterID, entity.ID, value ? 1u : 0u); }

		// Every source of one playing event (the id its posting returned).
		public static void SetParameterForEvent(uint parameterID, uint eventID, float value) { InternalCalls.Audio_SetParameterFloatForEvent(parameterID, eventID, value); }
		public static void SetParameterForEvent(uint parameterID, uint eventID, int value) { InternalCalls.Audio_SetParameterIntForEvent(parameterID, eventID, value); }
		public static void SetParameterForEvent(uint parameterID, uint eventID, bool value) { InternalCalls.Audio_SetParameterBoolForEvent(parameterID, eventID, value ? 1u : 0u); }

		public static void PreloadEventSources(uint triggerID) { InternalCalls.Audio_PreloadEventSources(triggerID); }
		public static void UnloadEventSources(uint triggerID) { InternalCalls.Audio_UnloadEventSources(triggerID); }

		public static void SetLowPassFilter(ulong objectID, float value) { InternalCalls.Audio_SetLowPassFilterValue(objectID, value); }
		public static void SetHighPassFilter(ulong objectID, float value) { InternalCalls.Audio_SetHighPassFilterValue(objectID, value); }
		public static void SetLowPassFilter(Entity entity, float value) { InternalCalls.Audio_SetLowPassFilterValue_AC(entity.ID, value); }
		public static void SetHighPassFilter(Entity entity, float value) { InternalCalls.Audio_SetHighPassFilterValue_AC(entity.ID, value); }
		public static void SetLowPassFilterForEvent(uint eventID, float value) { InternalCalls.Audio_SetLowPassFilterValue_Event(eventID, value); }
		public static void SetHighPassFilterForEvent(uint eventID, float value) { InternalCalls.Audio_SetHighPassFilterValue_Event(eventID, value); }
	}
}
