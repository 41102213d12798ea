using Tessel.Managed;

namespace Vorna
{
	// Blocking HTTP(S) requests: each call blocks the calling script for the whole transfer (at most
	// 30 seconds, 10 of them connecting). The reply body comes back whatever its status; the empty
	// text means the request failed (only http and https URLs are fetched; replies over 64 MiB fail).
	public static class Http
	{
		// `headers`: complete header lines ("Name: value") separated by "\n".
		public static string Get(string url, string headers = "")
		{
			NativeString nativeUrl = NativeString.New(url ?? string.Empty);
			NativeString nativeHeaders = NativeString.New(headers ?? string.Empty);
			try { return InternalCalls.Http_Get(nativeUrl, nativeHeaders).Take() ?? string.Empty; }
			finally { nativeUrl.Free(); nativeHeaders.Free(); }
		}

		// Sends `body` as JSON ("Content-Type" and "Accept" are application/json) before `headers`.
		public static string Post(string url, string body, string headers = "")
		{
			NativeString nativeUrl = NativeString.New(url ?? string.Empty);
			NativeString nativeBody = NativeString.New(body ?? string.Empty);
			NativeString nativeHeaders = NativeString.New(headers ?? string.Empty);
			try { return InternalCalls.Http_Post(nativeUrl, nativeBody, nativeHeaders).Take() ?? string.Empty; }
			finally { nativeUrl.Free(); nativeBody.Free(); nativeHeaders.Free(); }
		}
	}
}
