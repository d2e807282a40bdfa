// The page: a job of dropped projects, the panel's choices as options of the command line, and
// the engine run on them in memory. Every message shown is the command line's own.
'use strict';

const JobName = 'panel-job.zbq';
const state = { files: new Map(), rows: [], engine: null, view: { scale: 1, x: 0, y: 0 } };
const $ = (id) => document.getElementById(id);
const baseName = (path) => path.split(/[\\/]/).pop();
const isJob = (name) => /\.zbq$/i.test(name);

function show(text, isError) {
    $('status').textContent = text;
    $('status').classList.toggle('error', !!isError);
}

const decode = (bytes) => new TextDecoder('latin1').decode(bytes);

// A job file's line as the command line reads it: fields between commas, blanks around them
// skipped, a field that begins with '"' running to the next lone '"' ('""' inside is one).
function fieldsOf(line) {
    const fields = [];
    const blank = (c) => c === ' ' || c === '\t';
    let pos = 0;
    const skip = () => { while (pos < line.length && blank(line[pos])) ++pos; };
    skip();
    while (pos < line.length) {
        let field = '';
        if (line[pos] === '"') {
            ++pos;
            for (;;) {
                const quote = line.indexOf('"', pos);
                if (quote < 0) { field += line.slice(pos); pos = line.length; break; }
                field += line.slice(pos, quote);
                pos = quote + 1;
                if (line[pos] !== '"') break;
                field += '"';
                ++pos;
            }
        } else {
            const start = pos;
            while (pos < line.length && !blank(line[pos]) && line[pos] !== ',') ++pos;
            field = line.slice(start, pos);
        }
        fields.push(field);
        skip();
        if (line[pos] === ',') {
            ++pos;
            if (pos === line.length) fields.push('');
            skip();
        }
    }
    return fields;
}

function cellOf(text) {
    return /[ \t",]/.test(text) ? '"' + text.replace(/"/g, '""') + '"' : text;
}

// A job file's rows: its project paths are relative to it, found here among the files by name.
function rowsOfJob(text) {
    const rows = [];
    for (const line of text.split(/\r?\n/)) {
        const [path, rotation, count] = fieldsOf(line);
        if (path) rows.push({ name: baseName(path), rotation: Number(rotation) || 0, count: Number(count ?? 1) || 0 });
    }
    return rows;
}

// Projects given alone join the job as one copy each; with a job file they are its projects.
function addFiles(list) {
    const jobs = list.filter((f) => isJob(f.name));
    for (const file of list) if (!isJob(file.name)) state.files.set(baseName(file.name), file.bytes);
    for (const job of jobs) state.rows.push(...rowsOfJob(decode(job.bytes)));
    if (jobs.length === 0)
        for (const file of list) state.rows.push({ name: baseName(file.name), rotation: 0, count: 1 });
    const missing = [...new Set(state.rows.map((r) => r.name).filter((n) => !state.files.has(n)))];
    renderJob();
    show(missing.length ? 'Still missing: ' + missing.join(', ') + ' (drop them too)'
                        : 'Loaded ' + list.map((f) => f.name).join(', '), missing.length > 0);
}

async function readFiles(fileList) {
    return Promise.all([...fileList].map(async (f) => ({ name: f.name, bytes: new Uint8Array(await f.arrayBuffer()) })));
}

function renderJob() {
    const body = $('job').tBodies[0];
    body.replaceChildren();
    state.rows.forEach((row, i) => {
        const tr = document.createElement('tr');
        const name = document.createElement('td');
        name.textContent = row.name;
        const rotation = document.createElement('select');
        for (const r of [0, 90, 180, 270]) rotation.add(new Option(String(r), String(r)));
        rotation.value = String(((row.rotation % 360) + 360) % 360);
        rotation.onchange = () => { row.rotation = Number(rotation.value); };
        const count = document.createElement('input');
        count.type = 'number';
        count.min = '0';
        count.value = String(row.count);
        count.onchange = () => { row.count = Math.max(0, Math.floor(Number(count.value) || 0)); };
        const actions = document.createElement('td');
        const button = (text, title, act) => {
            const b = document.createElement('button');
            b.type = 'button';
            b.textContent = text;
            b.title = title;
            b.onclick = () => { act(); renderJob(); };
            actions.append(b);
        };
        button('↑', 'Move up', () => { if (i > 0) state.rows.splice(i - 1, 0, ...state.rows.splice(i, 1)); });
        button('↓', 'Move down', () => { if (i + 1 < state.rows.length) state.rows.splice(i + 1, 0, ...state.rows.splice(i, 1)); });
        button('✕', 'Remove', () => state.rows.splice(i, 1));
        const cell = (child) => { const td = document.createElement('td'); td.append(child); return td; };
        tr.append(name, cell(rotation), cell(count), actions);
        body.append(tr);
    });
    $('loaded').textContent = state.files.size ? state.files.size + ' project(s) at hand: ' + [...state.files.keys()].join(', ') : '';
}

function jobText() {
    return state.rows.map((r) => cellOf(r.name) + ',' + r.rotation + ',' + r.count + '\r\n').join('');
}

function mode() { return document.querySelector('input[name=mode]:checked').value; }

// A length as typed, in the chosen unit; none when left empty.
function length(id) {
    const text = $(id).value.trim();
    if (!text) return null;
    return /[a-z]$/i.test(text) ? text : text + $('unit').value;
}

function optionArgs() {
    const args = [];
    const add = (option, value) => { if (value !== null && value !== '') args.push(option, value); };
    const m = mode();
    add('--vgap', length('vgap'));
    add('--hgap', length('hgap'));
    if (m === 'columns') add('--max-height', length('max-height'));
    if (m === 'pack' || m === 'fab') {
        if (m === 'pack') args.push('--pack');
        const w = length('panel-width');
        const h = length('panel-height');
        if (w || h) args.push('--panel', (w || '') + 'x' + (h || ''));
        if ($('allow-turns').checked) args.push('--allow-turns');
    }
    if (m === 'pack') {
        if ($('fill').checked) args.push('--fill');
        add('--margin', length('margin'));
    }
    if (m === 'fab') {
        args.push('--fab');
        if ($('frame').value !== 'full') args.push('--frame', $('frame').value);
        add('--frame-width', length('frame-width'));
        if ($('cuts').value !== 'tabs') args.push('--cuts', $('cuts').value);
        add('--tab-width', length('tab-width'));
        if (!$('mouse-bites').checked) args.push('--mouse-bites', 'none');
        if (!$('tooling-holes').checked) args.push('--tooling-holes', 'none');
        if (!$('fiducials').checked) args.push('--fiducials', 'none');
        add('--label', $('label').value);
    }
    return args;
}

async function run(args) {
    if (!state.engine) throw new Error('The engine is still loading');
    const files = Object.fromEntries(state.files);
    files[JobName] = jobText();
    const started = performance.now();
    const result = await state.engine.run([JobName, ...args], files);
    result.milliseconds = performance.now() - started;
    result.message = decode(result.stderr).trim();
    return result;
}

function download(name, bytes, type) {
    const url = URL.createObjectURL(new Blob([bytes], { type }));
    const a = document.createElement('a');
    a.href = url;
    a.download = name;
    document.body.append(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(url), 10000);
}

function reportFailure(result) {
    show(result.message || 'zbcombine stopped with status ' + result.status, true);
}

async function guarded(work) {
    try {
        await work();
    } catch (error) {
        show(String(error.message || error), true);
    }
}

async function makePanel() {
    const result = await run([...optionArgs(), '-o', 'panel.zbd']);
    if (result.status !== 0 || !result.outputs['panel.zbd']) return reportFailure(result);
    download('panel.zbd', result.outputs['panel.zbd'], 'application/octet-stream');
    show('Made panel.zbd, ' + result.outputs['panel.zbd'].length + ' bytes, in ' +
         Math.round(result.milliseconds) + ' ms' + (result.message ? '\n' + result.message : ''));
}

async function saveJob() {
    const result = await run(['--save-job', 'job.zbq']);
    if (result.status !== 0) return reportFailure(result);
    download('job.zbq', new TextEncoder().encode(jobText()), 'text/plain');
    show('Saved job.zbq, ' + state.rows.length + ' row(s)');
}

async function preview() {
    const layers = [...document.querySelectorAll('#layers input:checked')].map((c) => c.value);
    const args = [...optionArgs(), '--svg', 'plan.svg'];
    if (layers.length) args.push('--svg-layers', layers.join(','));
    const result = await run(args);
    if (result.status !== 0 || !result.outputs['plan.svg']) return reportFailure(result);
    const img = $('plan');
    if (img.src) URL.revokeObjectURL(img.src);
    img.onload = fit;
    img.src = URL.createObjectURL(new Blob([result.outputs['plan.svg']], { type: 'image/svg+xml' }));
    show('Preview drawn in ' + Math.round(result.milliseconds) + ' ms' + (result.message ? '\n' + result.message : ''));
}

function place() {
    const v = state.view;
    $('plan').style.transform = 'translate(' + v.x + 'px,' + v.y + 'px) scale(' + v.scale + ')';
}

function fit() {
    const img = $('plan');
    const box = $('picture').getBoundingClientRect();
    if (!img.naturalWidth || !box.width) return;
    const scale = Math.min(box.width / img.naturalWidth, box.height / img.naturalHeight) * 0.95;
    state.view = { scale, x: (box.width - img.naturalWidth * scale) / 2, y: (box.height - img.naturalHeight * scale) / 2 };
    place();
}

function zoom(by, atX, atY) {
    const v = state.view;
    v.x = atX - (atX - v.x) * by;
    v.y = atY - (atY - v.y) * by;
    v.scale *= by;
    place();
}

function setUpPicture() {
    const picture = $('picture');
    picture.addEventListener('wheel', (e) => {
        e.preventDefault();
        const box = picture.getBoundingClientRect();
        zoom(e.deltaY < 0 ? 1.2 : 1 / 1.2, e.clientX - box.left, e.clientY - box.top);
    }, { passive: false });
    let drag = null;
    picture.addEventListener('pointerdown', (e) => { drag = { x: e.clientX, y: e.clientY }; picture.setPointerCapture(e.pointerId); });
    picture.addEventListener('pointermove', (e) => {
        if (!drag) return;
        state.view.x += e.clientX - drag.x;
        state.view.y += e.clientY - drag.y;
        drag = { x: e.clientX, y: e.clientY };
        place();
    });
    picture.addEventListener('pointerup', () => { drag = null; });
    const middle = () => { const b = picture.getBoundingClientRect(); return [b.width / 2, b.height / 2]; };
    $('zoom-in').onclick = () => zoom(1.25, ...middle());
    $('zoom-out').onclick = () => zoom(1 / 1.25, ...middle());
    $('zoom-fit').onclick = fit;
    for (const box of document.querySelectorAll('#layers input')) box.onchange = () => { if ($('plan').src) guarded(preview); };
}

function showModeChoices() {
    const m = mode();
    for (const el of document.querySelectorAll('[data-mode]'))
        el.classList.toggle('hidden', !el.dataset.mode.split(' ').includes(m));
}

async function tryExamples() {
    const names = await (await fetch('examples/index.json')).json();
    const wanted = names.filter((n) => !isJob(n) || n === 'demo.zbq');
    const list = await Promise.all(wanted.map(async (name) => ({ name, bytes: new Uint8Array(await (await fetch('examples/' + name)).arrayBuffer()) })));
    state.rows = [];
    addFiles(list);
}

function setUp() {
    $('files').onchange = () => guarded(async () => { addFiles(await readFiles($('files').files)); $('files').value = ''; });
    const drop = document.body;
    drop.addEventListener('dragover', (e) => { e.preventDefault(); $('drop').classList.add('over'); });
    drop.addEventListener('dragleave', () => $('drop').classList.remove('over'));
    drop.addEventListener('drop', (e) => {
        e.preventDefault();
        $('drop').classList.remove('over');
        guarded(async () => addFiles(await readFiles(e.dataTransfer.files)));
    });
    $('try-examples').onclick = () => guarded(tryExamples);
    $('make').onclick = () => guarded(makePanel);
    $('save-job').onclick = () => guarded(saveJob);
    $('preview').onclick = () => guarded(preview);
    for (const radio of document.querySelectorAll('input[name=mode]')) radio.onchange = showModeChoices;
    showModeChoices();
    setUpPicture();
    renderJob();
    ZbEngine.load(createZbcombine).then(async (engine) => {
        state.engine = engine;
        show('Ready.');
        // index.html#examples opens with the examples loaded and drawn, as a link to show it.
        if (location.hash === '#examples') await guarded(async () => { await tryExamples(); await preview(); });
    }, (error) => show('The engine did not load: ' + error, true));
}

setUp();
