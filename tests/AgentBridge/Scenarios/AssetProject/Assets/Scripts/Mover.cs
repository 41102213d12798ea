using Vorna;

namespace AssetFixture
{
	public class Mover : Entity
	{
	}
}
