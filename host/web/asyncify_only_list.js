// The functions of a module that can be on the stack when it hands control back to the
// browser, for Asyncify's only-list: node host/web/asyncify_only_list.js MODULE.wasm OUT
// IMPORT... (the imports that wait; the module linked with its function names, e.g.
// --profiling-funcs). Asyncify on its own must assume that every call through a pointer,
// and every call through the exceptions' JavaScript trampolines (invoke_*), reaches a wait,
// which instruments nearly every function. Here a call through a pointer reaches only the
// functions of the module's table whose type it calls: a function can wait when it calls
// a waiting import, calls a function that can wait, or calls through a pointer of a type
// that some function of the table able to wait has. What the analysis leaves out is never
// on the stack during a wait; WebAssembly traps a call through a pointer of another type.
//
// OUT gets the names, comma-separated, in the form binaryen's lists take (readable, each
// comma inside a name replaced by the wildcard *, which matches it).
'use strict';

const fs = require('fs');
const {execFileSync} = require('child_process');

// "i32 i64" from "(param $0 i32) (param $1 i64)" or "(param i32 i64)".
function paramTypes(header) {
    const types = [];
    for (const m of header.matchAll(/\(param((?:\s+(?:\$\S+\s+)?[a-z0-9]+)+)\)/g)) {
        const words = m[1].trim().split(/\s+/).filter((w) => !w.startsWith('$'));
        types.push(...words);
    }
    return types;
}

function resultTypes(header) {
    const m = header.match(/\(result((?:\s+[a-z0-9]+)+)\)/);
    return m ? m[1].trim().split(/\s+/) : [];
}

function signature(params, results) { return params.join(',') + '=>' + results.join(','); }

// The signature that an exception trampoline (invoke_vij: returns nothing, takes an i32
// and an i64) calls through the table: its letters after the function pointer.
const kLetterTypes = {
    v: null,
    i: 'i32',
    j: 'i64',
    f: 'f32',
    d: 'f64'
};
function trampolineSignature(name) {
    const m = name.match(/^invoke_([vijfd])([ijfd]*)$/);
    if (!m) return null;
    const result = kLetterTypes[m[1]];
    return signature([...m[2]].map((c) => kLetterTypes[c]), result ? [result] : []);
}

// Binaryen's text escapes the characters of a name that may not stand in its text as \xx.
function readableName(name) {
    const bytes = [];
    for (let i = 0; i < name.length; ++i) {
        if (name[i] === '\\' && /^[0-9a-fA-F]{2}$/.test(name.substr(i + 1, 2))) {
            bytes.push(parseInt(name.substr(i + 1, 2), 16));
            i += 2;
        } else {
            bytes.push(...Buffer.from(name[i], 'utf8'));
        }
    }
    return Buffer.from(bytes).toString('utf8');
}

// The module's functions, imports, table and type names, from binaryen's text.
function parseModule(text) {
    const types = new Map();      // type name -> signature
    const imports = new Map();    // function name -> import name
    const functions = new Map();  // name -> { signature, calls: Set, indirect: Set }
    const table = [];             // function names by index
    let current = null;
    let pendingInvoke = null;  // a trampoline call whose first operand comes next
    // By the function's own name: the names of the imports are shortened.
    const trampolineOf = (callee) =>
        trampolineSignature(callee.replace(/^legal(?:func|import)\$/, ''));
    for (const line of text.split('\n')) {
        let m;
        if ((m = line.match(/^ \(type \$([^\s()]+) \(func(.*)$/))) {
            types.set(m[1], signature(paramTypes(m[2]), resultTypes(m[2])));
            current = null;
        } else if ((m = line.match(/^ \(import "[^"]*" "([^"]*)" \(func \$([^\s()]+)(.*)$/))) {
            imports.set(m[2], m[1]);
            functions.set(m[2], {
                signature: signature(paramTypes(m[3]), resultTypes(m[3])),
                calls: new Set(),
                indirect: new Set(),
                targets: new Set(),
                imported: true,
            });
            current = null;
        } else if ((m = line.match(/^ \(func \$([^\s()]+)(.*)$/))) {
            current = {
                signature: signature(paramTypes(m[2]), resultTypes(m[2])),
                calls: new Set(),
                indirect: new Set(),
                targets: new Set(),
                imported: false,
            };
            functions.set(m[1], current);
        } else if ((m = line.match(/^ \(elem \(i32\.const (\d+)\)(.*)$/))) {
            let index = Number(m[1]);
            for (const word of m[2].matchAll(/\$([^\s()]+)/g)) table[index++] = word[1];
            current = null;
        } else if (/^ \(/.test(line)) {
            current = null;
        } else if (current) {
            if (pendingInvoke) {
                // A constant first operand names the function the trampoline calls.
                const target = line.match(/^\s*\(i32\.const (\d+)\)/);
                if (target)
                    current.targets.add(Number(target[1]));
                else
                    current.indirect.add({signature: pendingInvoke});
                pendingInvoke = null;
            }
            for (const c of line.matchAll(/\((?:return_)?call \$([^\s()]+)/g)) {
                const sig = trampolineOf(c[1]);
                if (sig)
                    pendingInvoke = sig;
                else
                    current.calls.add(c[1]);
            }
            for (const c of line.matchAll(
                     /\((?:return_)?call_indirect (?:\$[^\s()]+ )?\(type \$([^\s()]+)\)/g))
                current.indirect.add({type: c[1]});
        }
    }
    // The types of the calls through the table by their signatures; the functions that the
    // trampolines call by their names.
    for (const [name, f] of functions) {
        const indirect = new Set();
        for (const c of f.indirect) {
            const sig = c.signature !== undefined ? c.signature : types.get(c.type);
            if (sig === undefined) throw new Error(`unknown type $${c.type}`);
            indirect.add(sig);
        }
        f.indirect = indirect;
        for (const index of f.targets) {
            if (table[index] === undefined) throw new Error(`no function at table index ${index}`);
            f.calls.add(table[index]);
        }
    }
    return {functions, imports, table};
}

// The names of the defined functions that can be on the stack when one of `waiting` (import
// names) is called.
function functionsThatCanWait(module, waiting, scopes = [], why = null) {
    const {functions, imports, table} = module;
    const inTable = new Set(table.filter(Boolean));
    const marked = new Set();
    for (const [name, importName] of imports)
        if (waiting.includes(importName) || waiting.includes(name)) marked.add(name);
    if (marked.size === 0) throw new Error(`no import ${waiting.join(', ')} in the module`);
    const waitingTypes = new Set();
    for (let changed = true; changed;) {
        changed = false;
        for (const name of marked)
            if (inTable.has(name)) waitingTypes.add(functions.get(name).signature);
        for (const [name, f] of functions) {
            if (marked.has(name) || f.imported) continue;
            const callee = [...f.calls].find((c) => marked.has(c));
            const type = pointersCannotWait(readableName(name), scopes) ?
                undefined :
                [...f.indirect].find((sig) => waitingTypes.has(sig));
            if (callee !== undefined || type !== undefined) {
                marked.add(name);
                if (why)
                    why.set(
                        name, callee !== undefined ? callee : `a call through a pointer (${type})`);
                changed = true;
            }
        }
    }
    return [...marked].filter((name) => !functions.get(name).imported).sort();
}

// The name a function is declared with, without its return type and parameters:
// "std::__2::vector<int>::push_back" of "void std::__2::vector<int>::push_back(int&&)".
function qualifiedName(readable) {
    let depth = 0, start = 0;
    for (let i = 0; i < readable.length; ++i) {
        const c = readable[i];
        if (readable.startsWith('(anonymous namespace)', i))
            i += '(anonymous namespace)'.length - 1;
        else if (c === '<')
            ++depth;
        else if (c === '>')
            --depth;
        else if (depth === 0 && c === '(' && i > 0)
            return readable.slice(start, i);
        else if (
            depth === 0 && c === ' ' &&
            !/^operator/.test(readable.slice(start, i).split('::').pop()))
            start = i + 1;
    }
    return readable.slice(start);
}

// The C and C++ run-time libraries, and the two C libraries (the resampler, the OPL core):
// their calls through pointers reach only functions of their own or handlers that the
// program never waits in (the new handler, stdio's file operations, locale facets, type
// information, destructors at exit). Only the trampolines of the run time, which reach the
// table from JavaScript (dynCall_*) or JavaScript's trampolines with an i64 (legalfunc$*),
// call anything.
function isLibrary(readable) {
    if (/^(?:dynCall_|legalfunc\$invoke_)/.test(readable)) return false;
    if (!readable.includes('(')) return true;  // a C function
    const name = qualifiedName(readable);
    return /^(std::|__cxxabiv1::|operator new|operator delete)/.test(name);
}

// Whether the calls through pointers of a function cannot wait: it is of the libraries, or
// its name begins with one of `scopes` ("pc::Vga::").
function pointersCannotWait(readable, scopes) {
    if (isLibrary(readable)) return true;
    const name = qualifiedName(readable);
    return scopes.some((scope) => name.startsWith(scope));
}

// A name as binaryen's list takes it: a comma separates the list's names.
function listName(name) { return readableName(name).replace(/,/g, '*'); }

function main() {
    const args = process.argv.slice(2);
    const scopes = [];
    for (let i; (i = args.indexOf('--pointers-cannot-wait')) >= 0;)
        scopes.push(...args.splice(i, 2).slice(1));
    const [wasm, out, ...waiting] = args;
    if (!wasm || !out || waiting.length === 0) {
        console.error(
            'usage: node asyncify_only_list.js [--pointers-cannot-wait SCOPE]... MODULE.wasm OUT IMPORT...');
        process.exit(2);
    }
    const text = execFileSync(
        process.env.WASM_DIS || 'wasm-dis', [wasm], {maxBuffer: 1 << 30, encoding: 'utf8'});
    const module = parseModule(text);
    const names = functionsThatCanWait(module, waiting, scopes);
    const defined = [...module.functions.values()].filter((f) => !f.imported).length;
    fs.writeFileSync(out, names.map(listName).join(',') + '\n');
    console.log(`${out}: ${names.length} of ${defined} functions can be on the stack at a wait`);
}

if (require.main === module) main();

module.exports = {
    parseModule,
    functionsThatCanWait,
    readableName,
    listName,
    qualifiedName,
    isLibrary,
    pointersCannotWait
};
