using Tessel.Managed;

namespace Vorna
{
	// The signed-in user's hub account. Every call blocks the calling script for one request to the
	// hub and answers the hub's JSON body, or "{}" ("[]" for lists, false for a switch) when the
	// request did not succeed. Organisation ids are 1 to 128 letters, digits, "_" or "-"; any other
	// id is refused without a request.
	public static class Hub
	{
		public static string GetCurrentUser() { return InternalCalls.Hub_GetCurrentUser().Take(); }
		public static string GetMyOrganizations() { return InternalCalls.Hub_GetMyOrganizations().Take(); }
		public static string GetActiveOrganization() { return InternalCalls.Hub_GetActiveOrganization().Take(); }

		public static bool SwitchOrganization(string organizationID)
		{
			NativeString id = NativeString.New(organizationID ?? string.Empty);
			try { return InternalCalls.Hub_SwitchOrganization(id); }
			finally { id.Free(); }
		}

		public static string GetOrganizationMembers(string organizationID)
		{
			NativeString id = NativeString.New(organizationID ?? string.Empty);
			try { return InternalCalls.Hub_GetOrganizationMembers(id).Take(); }
			finally { id.Free(); }
		}

		public static string GetOrganizationStats(string organizationID)
		{
			NativeString id = NativeString.New(organizationID ?? string.Empty);
			try { return InternalCalls.Hub_GetOrganizationStats(id).Take(); }
			finally { id.Free(); }
		}
	}
}
