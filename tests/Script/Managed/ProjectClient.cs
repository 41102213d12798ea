namespace Game
{
	public class ClientScript : Vorna.Entity
	{
		public float Speed = 5;
	}

	// Not a script: listed among the assembly's types only.
	public class Helper
	{
	}
}
