// The list of functions that Asyncify instruments (host/web/asyncify_only_list.js), on small
// modules in binaryen's text: what can be on the stack at a wait through direct calls,
// calls through pointers (by the type of the call and the functions of the table), the
// exceptions' trampolines (to the function they name, or by type), the libraries and the
// scopes whose calls through pointers cannot wait, and the names in the list's form.
'use strict';
const assert = require('node:assert/strict');
const {describe, test} = require('node:test');
const tool = require('../../host/web/asyncify_only_list.js');

// A module of binaryen's text from its functions: { name: [header, ...body lines] }.
function moduleText({imports = [], table = [], functions = {}}) {
    const lines = [
        '(module',
        ' (type $i32_i64_=>_none (func (param i32 i64)))',
        ' (type $none_=>_none (func))',
        ' (type $i32_i32_=>_none (func (param i32 i32)))',
        ' (import "a" "a" (func $pc_page_wait_for_frame))',
        ' (import "a" "b" (func $invoke_vii (param i32 i32 i32)))',
        ' (import "a" "c" (func $legalimport$invoke_vij (param i32 i32 i32 i32)))',
        ...imports,
        ' (table $0 8 8 funcref)',
        ` (elem (i32.const 1) ${table.map((n) => '$' + n).join(' ')})`,
    ];
    for (const [name, [header, ...body]] of Object.entries(functions)) {
        lines.push(` (func $${name}${header ? ' ' + header : ''}`);
        for (const l of body) lines.push('  ' + l);
        lines.push(' )');
    }
    lines.push(')');
    return lines.join('\n');
}

// The list is sorted; the expected names are given in any order.
const same = (actual, expected) => assert.deepEqual(actual, [...expected].sort());

function waiting(parts, scopes = []) {
    return tool.functionsThatCanWait(
        tool.parseModule(moduleText(parts)), ['pc_page_wait_for_frame'], scopes);
}

// A function of the program, not a C function of the libraries: binaryen's escaped "f()".
const f = (name) => name + '\\28\\29';
const kWait = ['', '(call $pc_page_wait_for_frame)'];
const kEvent = '(param $0 i32) (param $1 i64)';

describe('which functions can be on the stack at a wait', () => {
    test('the callers of the waiting import, and theirs, through direct calls', () => {
        same(
            waiting({
                functions: {
                    [f('wait_until_due')]: kWait,
                    [f('frame')]: ['', `(call $${f('wait_until_due')})`],
                    [f('present')]: ['', '(nop)'],
                    [f('caller_of_present')]: ['', `(call $${f('present')})`],
                    main: ['(result i32)', `(call $${f('present')})`, `(call $${f('frame')})`],
                },
            }),
            [f('frame'), f('wait_until_due'), 'main']);
    });

    test(
        'a call through a pointer waits where the table holds a waiting function of its type',
        () => {
            const functions = {
                [f('on_frame')]: [kEvent, '(call $pc_page_wait_for_frame)'],
                [f('on_tick')]: [kEvent, '(nop)'],
                [f('run_until')]:
                    ['', '(call_indirect (type $i32_i64_=>_none)', ' (local.get $0)', ')'],
                [f('raise')]:
                    ['', '(call_indirect (type $i32_i32_=>_none)', ' (local.get $0)', ')'],
                [f('not_in_table')]:
                    ['(param $0 i32) (param $1 i32)', '(call $pc_page_wait_for_frame)'],
            };
            // on_frame in the table: the scheduler's run loop can wait; the interrupt line's
            // call has a type that only a function outside the table waits in.
            same(
                waiting({table: [f('on_frame'), f('on_tick')], functions}),
                [f('not_in_table'), f('on_frame'), f('run_until')]);
            // Without a waiting function of its type in the table, the run loop cannot wait.
            same(waiting({table: [f('on_tick')], functions}), [f('not_in_table'), f('on_frame')]);
        });

    test('an exception trampoline with a constant calls the function the table has there', () => {
        const trampoline = (target) =>
            ['', '(call $invoke_vii', ` (${target})`, ' (i32.const 0)', ' (i32.const 0)', ')'];
        const functions = {
            [f('isr')]: ['(param $0 i32) (param $1 i32)', '(call $pc_page_wait_for_frame)'],
            [f('quiet')]: ['(param $0 i32) (param $1 i32)', '(nop)'],
            [f('also_quiet')]: ['(param $0 i32) (param $1 i32)', '(nop)'],
            [f('calls_isr')]: trampoline('i32.const 1'),
            [f('calls_quiet')]: trampoline('i32.const 2'),
            [f('calls_pointer')]: trampoline('local.get $0'),
        };
        // isr waits: its trampoline call waits, one to quiet (of the same type) does not, and
        // one through a pointer goes by the type.
        same(
            waiting({table: [f('isr'), f('quiet')], functions}),
            [f('calls_isr'), f('calls_pointer'), f('isr')]);
        // With other functions at those places, and none of the type waiting in the table,
        // none of the calls can wait.
        same(waiting({table: [f('quiet'), f('also_quiet')], functions}), [f('isr')]);
    });

    test('a legalized trampoline of an i64 goes by the letters of its name', () => {
        const trampoline = (target) =>
            ['', '(call $legalfunc$invoke_vij', ` (i32.const ${target})`, ' (i32.const 0)',
             ' (i64.const 0)', ')'];
        const functions = {
            [f('on_frame')]: [kEvent, '(call $pc_page_wait_for_frame)'],
            'legalfunc$invoke_vij': [
                '(param $0 i32) (param $1 i32) (param $2 i64)', '(call $legalimport$invoke_vij',
                ' (local.get $0)', ')'
            ],
            [f('calls_frame')]: trampoline(1),
            [f('calls_other')]: trampoline(2),
            [f('other')]: [kEvent, '(nop)'],
        };
        same(
            waiting({table: [f('on_frame'), f('other')], functions}),
            [f('calls_frame'), f('on_frame'), 'legalfunc$invoke_vij']);
    });

    test(
        'the libraries\' and the given scopes\' calls through pointers cannot wait, their direct calls can',
        () => {
            const pointer = ['', '(call_indirect (type $i32_i64_=>_none)', ' (local.get $0)', ')'];
            const functions = {
                [f('on_frame')]: [kEvent, '(call $pc_page_wait_for_frame)'],
                [f('operator\\20new')]: pointer,
                [f('pc::Vga::move_bytes')]: pointer,
                [f('pc::Machine::run_until')]: pointer,
                [f('std::__2::thing')]: ['', `(call $${f('on_frame')})`],
                vsnprintf: pointer,
                dynCall_vij: pointer,
            };
            same(
                waiting({table: [f('on_frame')], functions}, ['pc::Vga::']),
                ['dynCall_vij', f('on_frame'), f('pc::Machine::run_until'), f('std::__2::thing')]);
        });

    test('a module without the waiting import is an error, not an empty list', () => {
        const m = tool.parseModule(moduleText({functions: {[f('main')]: kWait}}));
        assert.throws(
            () => tool.functionsThatCanWait(m, ['no_such_import']), /no import no_such_import/);
    });
});

describe('names', () => {
    test('binaryen\'s escapes become characters, and a comma the wildcard of its list', () => {
        assert.equal(
            tool.readableName('pc::Machine::run_until\\28long\\20long\\2c\\20bool\\29'),
            'pc::Machine::run_until(long long, bool)');
        assert.equal(
            tool.listName('pc::Machine::run_until\\28long\\20long\\2c\\20bool\\29'),
            'pc::Machine::run_until(long long* bool)');
        assert.equal(tool.readableName('f\\c5\\82'), 'f\u0142');
    });

    test('the declared name leaves out return types, parameters and thunks\' words', () => {
        const cases = [
            [
                'void std::__2::vector<int, std::__2::allocator<int> >::push_back(int&&)',
                'std::__2::vector<int, std::__2::allocator<int> >::push_back'
            ],
            ['(anonymous namespace)::TIM_SERV()', '(anonymous namespace)::TIM_SERV'],
            [
                'pc::host::web::(anonymous namespace)::FrameHooks::frame(long long)',
                'pc::host::web::(anonymous namespace)::FrameHooks::frame'
            ],
            ['non-virtual thunk to pc::Vga::move_bytes(unsigned short)', 'pc::Vga::move_bytes'],
            ['operator new(unsigned long)', 'operator new'],
            ['pc::Foo<int, std::__2::string>::bar()', 'pc::Foo<int, std::__2::string>::bar'],
        ];
        for (const [readable, name] of cases)
            assert.equal(tool.qualifiedName(readable), name, readable);
    });

    test('which functions are of the libraries', () => {
        const cases = [
            ['vsnprintf', true],
            ['dynCall_vii', false],
            ['std::__2::basic_string<char> std::__2::operator+<char>(char const*)', true],
            ['operator delete(void*)', true],
            ['__cxxabiv1::__class_type_info::can_catch(void*) const', true],
            ['pc::Foo<int, std::__2::string>::bar()', false],
            ['pc::host::parse(std::__2::string const&, std::__2::string const&)', false],
        ];
        for (const [readable, library] of cases)
            assert.equal(tool.isLibrary(readable), library, readable);
    });
});
