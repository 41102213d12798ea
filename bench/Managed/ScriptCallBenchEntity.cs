using Tessel.Managed;
using Vorna;

namespace Bench
{
	// A loop of one real internal call, Entity_HasComponent, with the type looked up once.
	public static class EntityCalls
	{
		public static int HasTransformLoop(ulong entityID, int times)
		{
			NativeType transform = NativeType.Of(typeof(TransformComponent));
			int found = 0;
			for (int i = 0; i < times; ++i)
				if (InternalCalls.Entity_HasComponent(entityID, transform))
					++found;
			return found;
		}
	}
}
