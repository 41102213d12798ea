using Vorna;

namespace AccountCallsTests
{
	// The managed wrappers of the sign-in, hub and HTTP calls, each answer joined with "|".
	public static class Wrappers
	{
		public static string Run(string url)
		{
			return Http.Get(url + "/headers", "X-One: 1\n") + "|" + Http.Post(url + "/json", "{\"b\":2}") + "|" + Auth.IsAuthenticated + "|" + Auth.BearerHeader
				+ "|" + Hub.GetOrganizationStats("a/b") + "|" + Hub.GetOrganizationMembers("") + "|" + Hub.SwitchOrganization("a b");
		}
	}
}
