#!/usr/bin/env node
// The engine compiled for the page against the native command line: the same arguments over the
// same files give the same status, messages and bytes.
//   node EngineTest.js WEB_BUILD NATIVE_ZBCOMBINE EXAMPLES
'use strict';

const assert = require('node:assert/strict');
const { spawnSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

const [webBuild, native, examples] = process.argv.slice(2).map((a) => path.resolve(a));
const Skipped = 77;
if (!fs.existsSync(path.join(webBuild, 'zbcombine.js'))) {
    console.log('no web build in ' + webBuild + ': run `make web` first');
    process.exit(Skipped);
}
const createZbcombine = require(path.resolve(webBuild, 'zbcombine.js'));
const ZbEngine = require(path.resolve(webBuild, 'engine.js'));

const exampleFiles = {};
for (const name of fs.readdirSync(examples))
    exampleFiles[name] = fs.readFileSync(path.join(examples, name));

// A project whose header is not one: the message names the file and its line.
const broken = { 'broken.zbd': 'PCB layout file\nnot a header\n' };

const cases = [
    { name: 'demo panel', args: ['demo.zbq', '-o', 'panel.zbd'], files: exampleFiles },
    { name: 'panel to standard output', args: ['newer.zbq', '-o', '-'], files: exampleFiles },
    {
        name: 'packed panel with picture and job',
        args: ['demo.zbq', '--pack', '--allow-turns', '-o', 'panel.zbd', '--svg', 'plan.svg',
               '--svg-layers', 'all', '--save-job', 'saved.zbq'],
        files: exampleFiles,
    },
    { name: 'fab panel', args: ['demo.zbq', '--fab', '--label', 'web', '-o', 'panel.zbd'],
      files: exampleFiles },
    { name: 'fab panel in a job folder', args: ['jobs/newer.zbq', '--fab', '-o', 'jobs/panel.zbd'],
      files: Object.fromEntries(Object.entries(exampleFiles).map(([n, b]) => ['jobs/' + n, b])) },
    { name: 'bad project', args: ['broken.zbd', '-o', 'panel.zbd'], files: broken, fails: true },
    { name: 'usage error', args: ['--vgap'], files: {}, fails: true },
    { name: 'boards that do not fit', args: ['demo.zbq', '--panel', '20x20mm', '-o', 'p.zbd'],
      files: exampleFiles, fails: true },
];

const text = (bytes) => Buffer.from(bytes).toString('latin1');

function runNative(args, files) {
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'zb-web-test-'));
    try {
        for (const [name, bytes] of Object.entries(files)) {
            fs.mkdirSync(path.dirname(path.join(folder, name)), { recursive: true });
            fs.writeFileSync(path.join(folder, name), bytes);
        }
        const run = spawnSync(native, args, { cwd: folder, maxBuffer: 1 << 28 });
        // The engine's files are in its folder /work: where paths show, they show it.
        const moved = (bytes) => Buffer.from(text(bytes).split(folder).join('/work'), 'latin1');
        const outputs = {};
        for (const name of ['panel.zbd', 'p.zbd', 'plan.svg', 'saved.zbq', 'jobs/panel.zbd'])
            if (fs.existsSync(path.join(folder, name)))
                outputs[name] = moved(fs.readFileSync(path.join(folder, name)));
        return { status: run.status, stdout: moved(run.stdout), stderr: moved(run.stderr), outputs };
    } finally {
        fs.rmSync(folder, { recursive: true, force: true });
    }
}

(async () => {
    const engine = await ZbEngine.load(createZbcombine);
    let failed = 0;
    for (const c of cases) {
        try {
            const expected = runNative(c.args, c.files);
            const got = await engine.run(c.args, c.files);
            assert.equal(got.status, expected.status, 'status');
            assert.equal(expected.status !== 0, !!c.fails, 'the native run ' +
                         (c.fails ? 'should fail' : 'failed: ' + text(expected.stderr)));
            assert.equal(text(got.stderr), text(expected.stderr), 'standard error');
            assert.ok(Buffer.from(got.stdout).equals(expected.stdout), 'standard output');
            assert.deepEqual(Object.keys(got.outputs).sort(), Object.keys(expected.outputs).sort(),
                             'files written');
            for (const [name, bytes] of Object.entries(expected.outputs))
                assert.ok(Buffer.from(got.outputs[name]).equals(bytes), name + ' differs');
            if (!c.fails) assert.ok(Object.keys(got.outputs).length + got.stdout.length > 0);
            console.log('ok   ' + c.name);
        } catch (error) {
            ++failed;
            console.log('FAIL ' + c.name + ': ' + error.message);
        }
    }
    process.exit(failed ? 1 : 0);
})();
