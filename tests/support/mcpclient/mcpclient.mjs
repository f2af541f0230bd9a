// Drives the tool server with the real MCP client: lists the tools and calls each call named on
// the command line, printing one JSON line per answer, or the failure and exit status 2.
//   node mcpclient.mjs <endpoint url> <token or ""> [<tool name> <arguments JSON>]...
import { Client } from "@modelcontextprotocol/sdk/client/index.js";
import { StreamableHTTPClientTransport } from "@modelcontextprotocol/sdk/client/streamableHttp.js";

const [url, token, ...calls] = process.argv.slice(2);
const headers = token ? { Authorization: `Bearer ${token}` } : {};
const transport = new StreamableHTTPClientTransport(new URL(url), { requestInit: { headers } });
const client = new Client({ name: "vostrel-tests", version: "1.0.0" });

try {
  await client.connect(transport);
  const listed = await client.listTools();
  console.log(JSON.stringify({ tools: listed.tools }));
  for (let i = 0; i + 1 < calls.length; i += 2) {
    const result = await client.callTool({ name: calls[i], arguments: JSON.parse(calls[i + 1]) });
    console.log(JSON.stringify({ call: calls[i], result }));
  }
  await client.close();
} catch (error) {
  console.log(JSON.stringify({ failure: String(error && error.message ? error.message : error) }));
  process.exit(2);
}
