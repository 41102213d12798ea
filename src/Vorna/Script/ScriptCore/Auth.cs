using Tessel.Managed;

namespace Vorna
{
	// The editor user's hub sign-in.
	public static class Auth
	{
		// Opens the hub's sign-in page in the browser; returns without waiting for the user.
		public static void Login() { InternalCalls.Auth_Login(); }
		// Signs out. Blocks the calling script until the hub answered the sign-out request.
		public static void Logout() { InternalCalls.Auth_Logout(); }
		public static bool IsAuthenticated { get { return InternalCalls.Auth_IsAuthenticated(); } }
		// Empty when nobody is signed in.
		public static string IdToken { get { return InternalCalls.Auth_GetIdToken().Take() ?? string.Empty; } }
		public static string Username { get { return InternalCalls.Auth_GetUsername().Take() ?? string.Empty; } }
		// "Authorization: Bearer " and the ID token, ready for Http's header text.
		public static string BearerHeader { get { return InternalCalls.Auth_GetBearerHeader().Take() ?? string.Empty; } }
	}
}
