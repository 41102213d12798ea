namespace Game
{
	public class ServerScript : Vorna.Entity
	{
		public int Score = 1;
	}
}
