// The stock MCP TypeScript SDK client, driven line by line by a test over its standard input.
//
//   node stock-mcp-client.cjs --modules=<node_modules folder> --url=<http://127.0.0.1:port/mcp>
//                             [--token-file=<file holding the bearer token>]
//
// It connects at once and reports, then serves one command per input line until "close" or the
// end of its input:
//   list                       -> TOOLS <count> <name> <name> ...
//   call <tool> <arguments>    -> RESULT <bytes>, a newline, then the first content item's text
// Events: CONNECTED <negotiated version> <version the client asked for>, CLOSED, and
// ERROR <HTTP status or 0> <message> (after which it exits 1). Each reply is a line of its own, so
// the test can read it among whatever else the process prints.
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const readline = require('node:readline');
const { createRequire } = require('node:module');

function option(name) {
  const prefix = `--${name}=`;
  const found = process.argv.find((argument) => argument.startsWith(prefix));
  return found === undefined ? undefined : found.slice(prefix.length);
}

// The SDK lives in the project's dependency folder, not beside this script.
const sdk = createRequire(path.join(option('modules'), 'stock-mcp-client'));
const { Client } = sdk('@modelcontextprotocol/sdk/client/index.js');
const { StreamableHTTPClientTransport } = sdk('@modelcontextprotocol/sdk/client/streamableHttp.js');
const { LATEST_PROTOCOL_VERSION } = sdk('@modelcontextprotocol/sdk/types.js');

function say(line) {
  process.stdout.write(line + '\n');
}

function fail(error) {
  const status = typeof error.code === 'number' ? error.code : 0;
  say(`ERROR ${status} ${String(error.message).replace(/\s+/g, ' ')}`);
  process.exit(1);
}

async function main() {
  const headers = {};
  const tokenFile = option('token-file');
  if (tokenFile !== undefined) {
    headers.Authorization = `Bearer ${fs.readFileSync(tokenFile, 'utf8').trim()}`;
  }
  const transport = new StreamableHTTPClientTransport(new URL(option('url')), { requestInit: { headers } });
  const client = new Client({ name: 'pindo-stock-client-test', version: '1.0.0' });
  await client.connect(transport);
  say(`CONNECTED ${transport.protocolVersion} ${LATEST_PROTOCOL_VERSION}`);

  const lines = readline.createInterface({ input: process.stdin, terminal: false });
  for await (const line of lines) {
    if (line === 'list') {
      const { tools } = await client.listTools();
      say(`TOOLS ${tools.length} ${tools.map((tool) => tool.name).join(' ')}`);
    } else if (line.startsWith('call ')) {
      const rest = line.slice('call '.length);
      const blank = rest.indexOf(' ');
      const name = blank < 0 ? rest : rest.slice(0, blank);
      const argumentsText = blank < 0 ? '{}' : rest.slice(blank + 1);
      let args;
      try {
        args = JSON.parse(argumentsText);
      } catch {
        // A client cannot send text that is not JSON; the nearest it can do is a string.
        args = argumentsText;
      }
      const result = await client.callTool({ name, arguments: args });
      const text = result.content && result.content.length > 0 ? String(result.content[0].text) : '';
      say(`RESULT ${Buffer.byteLength(text, 'utf8')}\n${text}`);
    } else if (line === 'close') {
      break;
    }
  }
  await transport.terminateSession();
  await client.close();
  say('CLOSED');
}

main().catch(fail);
