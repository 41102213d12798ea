#include "Vorna/Script/ScriptGlue/HttpCalls.h"

#include "Vorna/Editor/EditorAppLog.h"
#include "Vorna/Utilities/HttpClient.h"

#include <string>

namespace Vorna::InternalCalls {

namespace {

std::string TextOf(const Tessel::String& text)
{
	return text.m_Text ? std::string(text.m_Text) : std::string();
}

Tessel::String Perform(HttpClient::Request request, const Tessel::String& headers)
{
	for (std::string& line : HttpClient::SplitHeaderLines(TextOf(headers)))
		request.Headers.push_back(std::move(line));
	const HttpClient::Reply reply = HttpClient::Perform(request);
	if (reply.Failed == HttpClient::Failure::Setup)
	{
		EditorAppLog::Error("HttpClient: {}", reply.Error);
		return Tessel::String::New("");
	}
	if (!reply.Transferred)
	{
		EditorAppLog::Error("HttpClient: {} request failed: {}", request.Method, reply.Error);
		return Tessel::String::New("");
	}
	if (reply.Status < 200 || reply.Status > 299)
		EditorAppLog::Error("HttpClient: {} request returned HTTP {}", request.Method, reply.Status);
	return Tessel::String::New(reply.Body);
}

} // namespace

Tessel::String Http_Get(Tessel::String url, Tessel::String headers)
{
	HttpClient::Request request;
	request.Url = TextOf(url);
	return Perform(std::move(request), headers);
}

Tessel::String Http_Post(Tessel::String url, Tessel::String body, Tessel::String headers)
{
	HttpClient::Request request;
	request.Method = "POST";
	request.Url = TextOf(url);
	request.Body = TextOf(body);
	request.Headers = { "Content-Type: application/json", "Accept: application/json" };
	return Perform(std::move(request), headers);
}

} // namespace Vorna::InternalCalls
