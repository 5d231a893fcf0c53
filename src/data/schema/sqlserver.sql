-- Schema of the accounting database (sqlserver). Statements end with ";" at line end.

CREATE TABLE t_my_office (
    gb_comp_no NVARCHAR(6) NOT NULL,
    comp_nm NVARCHAR(100),
    busi_no NVARCHAR(30),
    ceo_nm NVARCHAR(50),
    phone_no NVARCHAR(30),
    fax_no NVARCHAR(30),
    email NVARCHAR(50),
    zip_no NVARCHAR(10),
    addr1 NVARCHAR(200),
    type_nm NVARCHAR(50),
    item_nm NVARCHAR(100),
    acc_year NVARCHAR(4),
    busi_cd NVARCHAR(3),
    user_id NVARCHAR(20),
    appr_line NVARCHAR(100),
    remarks NVARCHAR(250),
    use_yn NVARCHAR(2),
    zr_comp_cd NVARCHAR(20),
    zr_conn_cd NVARCHAR(20),
    reg_date NVARCHAR(10),
    upd_date NVARCHAR(10),
    CONSTRAINT pk_my_office PRIMARY KEY (gb_comp_no)
);

CREATE TABLE t_employee (
    gb_comp_no NVARCHAR(6) NOT NULL,
    seq_no NVARCHAR(5),
    emp_no NVARCHAR(20),
    emp_nm NVARCHAR(20),
    per_no NVARCHAR(20),
    phone_no NVARCHAR(30),
    mp_no NVARCHAR(30),
    email NVARCHAR(30),
    zip_no NVARCHAR(10),
    addr1 NVARCHAR(200),
    addr2 NVARCHAR(100),
    emp_id NVARCHAR(20),
    emp_pw NVARCHAR(128),
    admin_cd NVARCHAR(2),
    dept_cd NVARCHAR(20),
    busi_cd NVARCHAR(3),
    use_yn NVARCHAR(2),
    ent_date NVARCHAR(10),
    ret_date NVARCHAR(10),
    remarks NVARCHAR(100),
    reg_date NVARCHAR(10),
    upd_date NVARCHAR(10),
    CONSTRAINT uq_employee_emp_id UNIQUE (emp_id),
    CONSTRAINT uq_employee_org_seq_no UNIQUE (gb_comp_no, seq_no),
    CONSTRAINT uq_employee_org_emp_no UNIQUE (gb_comp_no, emp_no)
);

CREATE TABLE t_login_hist (
    my_id NUMERIC(15,0) IDENTITY(1,1) PRIMARY KEY,
    gb_comp_no NVARCHAR(6) NOT NULL,
    login_id NVARCHAR(50),
    succ_yn NVARCHAR(1),
    reg_date NVARCHAR(10),
    input_time NVARCHAR(19)
);
CREATE INDEX ix_login_hist_1 ON t_login_hist (login_id, succ_yn);

CREATE TABLE t_busi_code (
    gb_comp_no NVARCHAR(6) NOT NULL,
    busi_cd NVARCHAR(3),
    busi_nm NVARCHAR(100),
    sort_no INT,
    use_yn NVARCHAR(2),
    reg_date NVARCHAR(10),
    upd_date NVARCHAR(10),
    remarks NVARCHAR(250),
    CONSTRAINT uq_busi_code_org_busi_cd UNIQUE (gb_comp_no, busi_cd)
);

CREATE TABLE t_budg_code (
    my_id NUMERIC(15,0) IDENTITY(1,1) PRIMARY KEY,
    gb_comp_no NVARCHAR(6) NOT NULL,
    busi_cd NVARCHAR(3),
    clss_cd NVARCHAR(2),
    lvl_cd NVARCHAR(2),
    chld_cd NVARCHAR(20),
    prts_cd NVARCHAR(20),
    gov_cd NVARCHAR(20),
    budg_nm NVARCHAR(100),
    sort_no INT,
    use_yn NVARCHAR(2),
    reg_date NVARCHAR(10),
    remarks NVARCHAR(200),
    CONSTRAINT uq_budg_code_org_chld_cd UNIQUE (gb_comp_no, chld_cd)
);
CREATE INDEX ix_budg_code_1 ON t_budg_code (gb_comp_no, busi_cd, clss_cd, lvl_cd, prts_cd);
CREATE INDEX ix_budg_code_2 ON t_budg_code (gb_comp_no, busi_cd, gov_cd);

CREATE TABLE t_acc_code (
    my_id NUMERIC(15,0) IDENTITY(1,1) PRIMARY KEY,
    gb_comp_no NVARCHAR(6) NOT NULL,
    busi_cd NVARCHAR(3),
    clss_cd NVARCHAR(2),
    chld_cd NVARCHAR(20),
    gov_cd NVARCHAR(20),
    acc_cd NVARCHAR(20),
    acc_nm NVARCHAR(50),
    sort_no INT,
    use_yn NVARCHAR(2),
    remarks NVARCHAR(200),
    reg_date NVARCHAR(10),
    CONSTRAINT uq_acc_code_org_busi_cd_clss_cd_acc_cd UNIQUE (gb_comp_no, busi_cd, clss_cd, acc_cd)
);
CREATE INDEX ix_acc_code_1 ON t_acc_code (gb_comp_no, busi_cd, chld_cd);

CREATE TABLE t_budg_mst (
    gb_comp_no NVARCHAR(6) NOT NULL,
    busi_cd NVARCHAR(3),
    chld_cd NVARCHAR(20),
    acc_no NVARCHAR(20),
    in_date NVARCHAR(10),
    emp_no NVARCHAR(20),
    reg_date NVARCHAR(10),
    CONSTRAINT uq_budg_mst_org_busi_cd_acc_no UNIQUE (gb_comp_no, busi_cd, acc_no)
);
CREATE INDEX ix_budg_mst_1 ON t_budg_mst (gb_comp_no, busi_cd, in_date);
CREATE INDEX ix_budg_mst_2 ON t_budg_mst (gb_comp_no, busi_cd, chld_cd);

CREATE TABLE t_budg_dtl (
    my_id NUMERIC(15,0) IDENTITY(1,1) PRIMARY KEY,
    gb_comp_no NVARCHAR(6) NOT NULL,
    busi_cd NVARCHAR(3),
    acc_no NVARCHAR(20),
    seq_no NVARCHAR(2),
    summary NVARCHAR(100),
    pri_mon NUMERIC(12,0),
    in_mon NUMERIC(12,0),
    reg_date NVARCHAR(10),
    CONSTRAINT uq_budg_dtl_org_busi_cd_acc_no_seq_no UNIQUE (gb_comp_no, busi_cd, acc_no, seq_no)
);

CREATE TABLE t_budg_calc (
    my_id NUMERIC(15,0) IDENTITY(1,1) PRIMARY KEY,
    gb_comp_no NVARCHAR(6) NOT NULL,
    busi_cd NVARCHAR(3),
    acc_no NVARCHAR(20),
    seq_no NVARCHAR(2),
    calc_no NVARCHAR(3),
    calc_text NVARCHAR(200),
    unit_mon NUMERIC(12,0),
    qty NUMERIC(12,2),
    in_mon NUMERIC(12,0),
    remarks NVARCHAR(200),
    reg_date NVARCHAR(10),
    CONSTRAINT uq_budg_calc_org_busi_cd_acc_no_seq_no_calc_no UNIQUE (gb_comp_no, busi_cd, acc_no, seq_no, calc_no)
);

CREATE TABLE t_acc_mst (
    gb_comp_no NVARCHAR(6) NOT NULL,
    busi_cd NVARCHAR(3),
    clss_cd NVARCHAR(2),
    acc_no NVARCHAR(20),
    chld_cd NVARCHAR(20),
    acc_cd NVARCHAR(20),
    in_date NVARCHAR(10),
    appr_date NVARCHAR(10),
    cash_date NVARCHAR(10),
    incm_date NVARCHAR(10),
    emp_no NVARCHAR(20),
    prn_yn NVARCHAR(1),
    remarks NVARCHAR(200),
    reg_date NVARCHAR(10),
    CONSTRAINT uq_acc_mst_org_busi_cd_acc_no UNIQUE (gb_comp_no, busi_cd, acc_no)
);
CREATE INDEX ix_acc_mst_1 ON t_acc_mst (gb_comp_no, busi_cd, in_date);
CREATE INDEX ix_acc_mst_2 ON t_acc_mst (gb_comp_no, busi_cd, cash_date);
CREATE INDEX ix_acc_mst_3 ON t_acc_mst (gb_comp_no, busi_cd, chld_cd, acc_cd);

CREATE TABLE t_acc_dtl (
    my_id NUMERIC(15,0) IDENTITY(1,1) PRIMARY KEY,
    gb_comp_no NVARCHAR(6) NOT NULL,
    busi_cd NVARCHAR(3),
    clss_cd NVARCHAR(2),
    acc_no NVARCHAR(20),
    seq_no NVARCHAR(2),
    summary NVARCHAR(100),
    in_mon NUMERIC(12,0),
    comp_no NVARCHAR(6),
    comp_nm NVARCHAR(100),
    remarks NVARCHAR(200),
    reg_date NVARCHAR(10),
    CONSTRAINT uq_acc_dtl_org_busi_cd_clss_cd_acc_no_seq_no UNIQUE (gb_comp_no, busi_cd, clss_cd, acc_no, seq_no)
);
CREATE INDEX ix_acc_dtl_1 ON t_acc_dtl (gb_comp_no, busi_cd, comp_no);

CREATE TABLE t_company (
    gb_comp_no NVARCHAR(6) NOT NULL,
    comp_no NVARCHAR(6),
    comp_nm NVARCHAR(100),
    ceo_nm NVARCHAR(50),
    busi_no NVARCHAR(30),
    per_no NVARCHAR(20),
    manager NVARCHAR(50),
    phone_no NVARCHAR(50),
    mp_no NVARCHAR(50),
    fax_no NVARCHAR(30),
    type_nm NVARCHAR(50),
    item_nm NVARCHAR(100),
    email NVARCHAR(50),
    zip_no NVARCHAR(10),
    addr1 NVARCHAR(150),
    addr2 NVARCHAR(100),
    reg_date NVARCHAR(10),
    upd_date NVARCHAR(10),
    remarks NVARCHAR(250),
    send_yn NVARCHAR(2),
    sec_cd NVARCHAR(2),
    pay_day NVARCHAR(2),
    emp_cnt INT,
    bank_nm NVARCHAR(50),
    account_no NVARCHAR(30),
    account_nm NVARCHAR(50),
    hometax_id NVARCHAR(20),
    tax_office_cd NVARCHAR(10),
    bank_cms_cd NVARCHAR(20),
    CONSTRAINT uq_company_comp_no UNIQUE (comp_no)
);
CREATE INDEX ix_company_1 ON t_company (gb_comp_no, comp_nm);
