// Serves the built web page (build/web: larkspur_page.html, .js, .wasm, .data) on 127.0.0.1 only,
// as any static host would: the page needs no server of its own.
//
//     node tests/web/serve.mjs [--port N] [FOLDER]
//
// Only the page's own files are served, by their plain names in the folder (no listing, no paths
// below it); "/" is the page. Nothing is cached, so a rebuilt page is the one loaded. The browser
// tests start the same server on a free port.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
};

export const defaultRoot = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../build/web');

// Resolves to { server, url } once listening; port 0 picks a free one.
export function startServer({ root = defaultRoot, port = 0 } = {}) {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname).replace(/^\//, '');
    const file = name === '' ? 'larkspur_page.html' : name;
    const type = types[path.extname(file)];
    if (!type || !/^[A-Za-z0-9_.-]+$/.test(file) || file.startsWith('.') || (request.method !== 'GET' && request.method !== 'HEAD')) {
      response.writeHead(404, { 'Content-Type': 'text/html; charset=utf-8' });
      response.end('<!doctype html><title>Not found</title>');
      return;
    }
    fs.stat(path.join(root, file), (error, stat) => {
      if (error || !stat.isFile()) {
        response.writeHead(404, { 'Content-Type': 'text/html; charset=utf-8' });
        response.end('<!doctype html><title>Not found</title>');
        return;
      }
      response.writeHead(200, { 'Content-Type': type, 'Content-Length': stat.size, 'Cache-Control': 'no-store' });
      if (request.method === 'HEAD') {
        response.end();
        return;
      }
      fs.createReadStream(path.join(root, file)).pipe(response);
    });
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => {
      resolve({ server, url: `http://127.0.0.1:${server.address().port}/` });
    });
  });
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const args = process.argv.slice(2);
  let port = 8080;
  let root = defaultRoot;
  for (let i = 0; i < args.length; ++i) {
    if (args[i] === '--port' && i + 1 < args.length && /^\d+$/.test(args[i + 1])) {
      port = Number(args[++i]);
    } else if (!args[i].startsWith('--')) {
      root = path.resolve(args[i]);
    } else {
      console.error(`serve.mjs: unknown argument '${args[i]}'; usage: serve.mjs [--port N] [FOLDER]`);
      process.exit(2);
    }
  }
  if (!fs.existsSync(path.join(root, 'larkspur_page.html'))) {
    console.error(`serve.mjs: no larkspur_page.html in ${root}: run make web first`);
    process.exit(1);
  }
  const { url } = await startServer({ root, port });
  console.log(`Larkspur Market at ${url} (Ctrl-C stops)`);
}
