// The command line in the page and in node: each run gets a fresh instance of the engine with
// its own in-memory files, as a process of its own would, so that no run sees another's state.
//
//   const engine = await ZbEngine.load(createZbcombine);
//   const { status, stdout, stderr, outputs } = await engine.run(['demo.zbq', '-o', 'panel.zbd'],
//                                                                { 'demo.zbq': bytes, ... });
//
// `files` maps a name (relative, '/' between folders) to its bytes (Uint8Array or a string, sent
// as UTF-8); `stdout` and `stderr` are the bytes written there; `outputs` maps every file the
// run wrote or changed to its bytes.
(function (root) {
    'use strict';

    const Folder = '/work';

    function bytesOf(content) {
        if (content instanceof Uint8Array) return content;
        if (content instanceof ArrayBuffer) return new Uint8Array(content);
        return new TextEncoder().encode(String(content));
    }

    function sameBytes(a, b) {
        if (a.length !== b.length) return false;
        for (let i = 0; i < a.length; ++i) if (a[i] !== b[i]) return false;
        return true;
    }

    function makeFolders(FS, path) {
        const parts = path.split('/').slice(0, -1);
        let at = Folder;
        for (const part of parts) {
            at += '/' + part;
            if (!FS.analyzePath(at).exists) FS.mkdir(at);
        }
    }

    // Every file under the folder, by its name relative to it.
    function filesUnder(FS, folder, prefix, found) {
        for (const name of FS.readdir(folder)) {
            if (name === '.' || name === '..') continue;
            const path = folder + '/' + name;
            const mode = FS.stat(path).mode;
            if (FS.isDir(mode)) filesUnder(FS, path, prefix + name + '/', found);
            else if (FS.isFile(mode)) found.set(prefix + name, FS.readFile(path));
        }
        return found;
    }

    function checkedName(name) {
        if (name === '' || name.startsWith('/') || name.split('/').some((p) => p === '..' || p === ''))
            throw new Error('A file name must be relative and plain: ' + JSON.stringify(name));
        return name;
    }

    async function runOnce(factory, args, files) {
        const stdout = [];
        const stderr = [];
        const engine = await factory({
            noInitialRun: true,
            stdin: () => null,
            stdout: (c) => { if (c !== null && c !== undefined) stdout.push(c & 255); },
            stderr: (c) => { if (c !== null && c !== undefined) stderr.push(c & 255); },
            // The run's end is reported, never the page's or node's own.
            quit: (status, thrown) => { throw thrown; },
        });
        const FS = engine.FS;
        FS.mkdir(Folder);
        FS.chdir(Folder);
        const given = new Map();
        for (const [name, content] of Object.entries(files || {})) {
            const bytes = bytesOf(content);
            makeFolders(FS, checkedName(name));
            FS.writeFile(Folder + '/' + name, bytes);
            given.set(name, bytes);
        }
        let status;
        try {
            status = engine.callMain(args.map(String));
        } catch (thrown) {
            if (!thrown || thrown.name !== 'ExitStatus') throw thrown;
            status = thrown.status;
        }
        const outputs = {};
        for (const [name, bytes] of filesUnder(FS, Folder, '', new Map())) {
            const before = given.get(name);
            if (!before || !sameBytes(before, bytes)) outputs[name] = new Uint8Array(bytes);
        }
        return {
            status,
            stdout: Uint8Array.from(stdout),
            stderr: Uint8Array.from(stderr),
            outputs,
        };
    }

    const ZbEngine = {
        async load(factory) {
            return { run: (args, files) => runOnce(factory, args, files) };
        },
    };

    if (typeof module !== 'undefined' && module.exports) module.exports = ZbEngine;
    else root.ZbEngine = ZbEngine;
})(typeof self !== 'undefined' ? self : this);
